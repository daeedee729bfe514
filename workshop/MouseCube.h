// MouseCube: the board mover, on the plate of every board (tagged "planetag", with a box volume
// and the anchors "RightHand" and "LeftHand"; its parent is the board root, whose child
// "ColliderParent" moves along with it). It gives the plate the press's board material, and
// makes discrete moves on request: a sideways move to an absolute x (also the controller's throw
// of a finished board), a row step (z by ver_num), and a turn (a sideways shift, a half turn
// about y, a row step). Row steps and the turn's shift announce themselves (WORKSHOP_UP_M0VE
// toward -x/-z, WORKSHOP_DOWN_M0VE toward +x/+z, with the duration) before they start.
//
// Row-step rule: ver_count 1 or a multiple of max_ver flips ver_type, then ver_count counts down
// (ver_type true, +z) or up (false, -z); from the start the board steps -z, -z, +z, +z, ... for
// max_ver 3 (ver_count 2, 3, 2, 1, 2, ...).
//
// A turn never carries the board past the press (x = 0): the rule's shift is the same for every
// turn (hor_count never changes), so on most boards it would throw the whole board away. Its
// sideways shift is cut so that the board's far end stays one stage step in front of the press,
// and a board already that close is not shifted further left.
//
// A turn or row step asked for while an earlier one is still moving the board is refused like
// one asked for while the press forbids it (WORKSHOP_DOTCAN_M0VE): a target worked out mid-tween
// would leave the board off its grid. Rewards carry a mover too, for their `special` only.
#pragma once

#include <cstdint>

#include "core/NotifyArgs.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class MouseCube : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tfColliderParent;
    int special = 1;  // pieces per punch on this board (rewards: 2 or 3)
    int ver_count = 1;
    int hor_count = 1;
    bool ver_type = true;
    bool turn_las_type = false;

    bool IsStop() const { return isStop; }
    void SetIsStop(bool stop) { isStop = stop; }

    void VisitFields(engine::FieldVisitor& f) override;

    // dis is an absolute world x; a hand object (the controller's throw) moves along in x.
    void HorizontalMove(float dis, float time, engine::GameObject* hand);
    void TurnMoveRotation();
    void TurnMoveVerizontal();

    // Whether a turn or row step is still moving the board.
    bool moving() const;

    void HandleNotification(const NotifyArgs& args);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void DoMoveTransform(const glm::vec3& pos, float dis, int kind);
    void RowStepRule();
    // The turn's target x, cut so that the turned board's far end stays a step in front of the press.
    float KeepInFrontOfThePress(float x, float step) const;
    void Turn();
    void TurnEndToVerMove();
    void ChangePunch();

    bool isStop = false;
    double mMoveEnds = -1.0;  // game-clock time at which the last turn or row step is over
};
