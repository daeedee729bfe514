// ContactReactions: what the workshop shows when the press lands on something, a part of the
// workshop controller (Game). A hand bleeds (the right hand's "zhong" trigger, the blood shown
// for half a second) and blocks the board and GO for three seconds; a nail stops the press for
// the setting PunchStopTime with the press's own animation running; a stroke near the right hand
// says "whoa"; rewards and hand or miss contacts show their effects, each copy destroying itself
// after its time. The blocks end with the board they were made on.
#pragma once

#include <memory>

namespace engine {
class Animator;
class Template;
}  // namespace engine

namespace Quillon::Logic {

class Game;

class ContactReactions {
public:
    explicit ContactReactions(Game& game) : game_(game) {}

    void ToNewBlood();
    void SetBoolBlood();
    void ToHinderAnim();
    void SetBoolObstacle();
    void HinderAnimeClose();
    // A landing close to the right hand (within the press row's HandDistance, squared).
    void SmilingFace();
    // One of the hand effects (hand != 0) or of the miss effects, drawn at random.
    void ContactEffect(bool hand);
    // A reward punched: the fireworks and the star burst.
    void Fireworks();
    void BeiZheng(const std::shared_ptr<engine::Template>& vfx, float time);

private:
    static void FireTrigger(engine::Animator* animator, const char* trigger);

    Game& game_;
};

}  // namespace Quillon::Logic
