// DragCube: drags a board panel over the workshop table with a finger. It sits on the workshop
// controller's object and acts only while the controller runs the level: each frame a finger
// moves, the panel goes where a ray from the main camera through its own screen point, shifted
// by the finger's movement, meets the table (the volumes of the layer "OriginPanel"); it keeps
// its height, and tfColliderParent follows it. With IsStop set a drag only warns: one log line
// "禁止移动" and one medium haptic buzz per frame of movement.
//
// Where the game is stricter than a plain drag: a finger whose press a widget took (holding GO)
// neither drags nor warns; a ray that meets no table leaves the panel where it is; a frame
// without movement leaves it alone too (a panel above the table would otherwise creep along the
// view).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
struct Finger;
}  // namespace engine

namespace Quillon::Logic {

class DragCube : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tfOriginPanel;     // the panel to drag
    engine::Ref<engine::GameObject> tfColliderParent;  // put at the panel after every drag step

    static constexpr const char* kTableLayer = "OriginPanel";

    bool IsStop() const { return isStop; }
    void SetIsStop(bool stop) { isStop = stop; }
    bool isRunning() const { return running; }

    void VisitFields(engine::FieldVisitor& f) override;

    void HandeFingerDown(const engine::Finger& finger);
    void HandleFingerSet(const engine::Finger& finger);
    void HandleFingerUp(const engine::Finger& finger);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame(float dt) override;

private:
    bool isStop = false;
    bool running = false;           // a finger of ours (not one a widget took) is down
    uint64_t mWarnedFrame = 0;      // the frame of the last warning: one per frame
    bool mNoCameraLogged = false;
};

}  // namespace Quillon::Logic
