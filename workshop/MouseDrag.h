// MouseDrag: drags a board panel with the mouse (the desktop's way of DragCube). It sits on the
// workshop controller's object, which switches it off at every level end and on again at level
// entry, and it acts only while the controller runs the level: while the left button is held the
// panel moves by the mouse's movement in the plane through the panel facing the camera, the
// plane's vertical difference driving depth, times 1.2: a move of (0.5, 0.2) in that plane
// moves the panel by (0.6, 0, 0.24). tfColliderParent follows it.
//
// Where the game is stricter than a plain drag: a press that a widget took is no drag until the
// button is released; nothing is dragged while the pointer is over a widget (the drag goes on
// from there when it leaves); a press made before the level ran is no drag either, so the first
// frame never jumps from a stale start.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Quillon::Logic {

class MouseDrag : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tfOriginPanel;
    engine::Ref<engine::GameObject> tfColliderParent;

    static constexpr float kDragScale = 1.2f;

    // Kept as a property; the mouse drag does not consult it.
    bool IsStop() const { return isStop; }
    void SetIsStop(bool stop) { isStop = stop; }
    bool dragging() const { return mDragging; }

    void VisitFields(engine::FieldVisitor& f) override;

    // The world point under a screen point at the depth of `target` along the camera's forward.
    static glm::vec3 MyScreenPointToWorldPoint(const engine::Camera& camera, glm::vec2 screenPoint,
                                               const glm::vec3& target);

protected:
    void OnDisable() override { mDragging = false; }
    void OnFrame(float dt) override;

private:
    glm::vec3 startPos{0.0f}, endPos{0.0f}, offset{0.0f};
    bool isStop = false;
    bool mDragging = false;  // the left button went down on the table while the level ran
};

}  // namespace Quillon::Logic
