// GameHands: the worker's hands, a part of the workshop controller (Game). It puts both hands on
// the board's anchors at their resting height, depth and turn (as the scene placed them), takes
// the left hand off while a board is thrown out and brings it back over the board's
// left_hand_move_time as the next one comes in, lets the right hand follow a board sliding in,
// and puts both back on the board after an announced move (a turn swaps the board's ends). Its
// timed steps act only on the board they were made for (Game::InvokeForBoard).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class GameObject;
}

namespace Quillon::Logic {

class Game;

class GameHands {
public:
    explicit GameHands(Game& game) : game_(game) {}

    // Takes the hands' resting placements from where the scene put them.
    void TakeRests();

    void SetHandPosR();
    void SetHandPosL();
    // The board is thrown out: the left hand goes off it, to the side.
    void RemoveHand();
    // The next board has come in: the left hand moves back onto it.
    void LeftHandAnime();
    // The left hand is on the new board: the board may slide.
    void SetHandPos();
    // An announced board move of `seconds`: the right hand keeps hold, then both take hold again.
    void HandMove(float seconds);
    void GoBackLastState();
    void SetHandsAfterMove();
    // The frame's part: the right hand following a board in, the left hand coming back.
    void Slide(float dt);

private:
    struct Rest {
        bool known = false;
        float y = 0, z = 0;
        glm::quat rotation{1, 0, 0, 0};
    };
    void PlaceHand(engine::GameObject& hand, const Rest& rest, float x);
    float AnchorX(bool rightmost) const;
    void RightHandSlide(float dt);
    void LeftHandSlide(float dt);

    Game& game_;
    Rest mRestR, mRestL;
};

}  // namespace Quillon::Logic
