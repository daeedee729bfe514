/*
 * Turns mouse movement into movement of the panel, frame by frame. A press records a world start
 * point at the panel's depth; each later frame with the button held finds the end point the same
 * way, moves the panel by the scaled difference and makes that end the next start. Losing the run
 * state or the button ends the drag.
 */
#include "workshop/MouseDrag.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/UISystem.h"
#include "workshop/Game.h"

namespace Quillon::Logic {

namespace {

std::string VectorText(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}

constexpr int kLeftButton = 0;
constexpr int kLeftButtonPointer = -1;  // the event system's pointer of the left button

}  // namespace

void MouseDrag::VisitFields(engine::FieldVisitor& f) {
    f.Object("tfOriginPanel", tfOriginPanel);
    f.Object("tfColliderParent", tfColliderParent);
}

// The depth is the target's distance along the camera's forward, not the straight-line distance,
// as the viewport conversion expects. Pixels become fractions of the screen: x = 960 on a width of
// 1920 gives 0.5. The lower bound of 1 keeps a zero-sized window from dividing by zero.
glm::vec3 MouseDrag::MyScreenPointToWorldPoint(const engine::Camera& camera, glm::vec2 screenPoint,
                                               const glm::vec3& target) {
    const engine::Transform& eye = camera.transform();
    float depth = glm::dot(target - eye.position(), eye.forward());
    const engine::Platform& platform = camera.engine().platform();
    glm::vec2 size(float(std::max(1, platform.screenWidth())), float(std::max(1, platform.screenHeight())));
    return camera.ViewportToWorldPoint({screenPoint.x / size.x, screenPoint.y / size.y, depth});
}

void MouseDrag::OnFrame(float) {
    Game* game = GetComponent<Game>();
    if (!game || !game->GetIsRun()) {
        mDragging = false;
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!tfOriginPanel || !camera) return;
    engine::Transform& panel = tfOriginPanel->transform();
    const engine::Input& input = engine().input();
    glm::vec2 mouse = input.mousePosition();
    if (input.GetMouseButtonDown(kLeftButton)) {
        mDragging = !engine().ui().PointerPressTaken(kLeftButtonPointer);
        // On the frame of the press the end point comes from the same mouse position, so the first
        // offset is zero.
        startPos = MyScreenPointToWorldPoint(*camera, mouse, panel.position());
    }
    if (!input.GetMouseButton(kLeftButton)) {
        mDragging = false;
        return;
    }
    if (!mDragging) return;
    endPos = MyScreenPointToWorldPoint(*camera, mouse, panel.position());
    if (engine().ui().IsPointerOverUI(mouse)) {
        startPos = endPos;  // over a widget: no drag, and no jump when the pointer comes back
        return;
    }
    offset = endPos - startPos;
    engine::log::Info("startPos:" + VectorText(startPos));
    engine::log::Info("endPos:" + VectorText(endPos));
    engine::log::Info("offset:" + VectorText(offset));
    offset = glm::vec3(offset.x, 0.0f, offset.y) * kDragScale;
    panel.Translate(offset, engine::Space::World);
    // Sets the panel's absolute position rather than adding the offset, so the two cannot drift
    // apart.
    if (tfColliderParent) tfColliderParent->transform().SetPosition(panel.position());
    startPos = endPos;
}

}  // namespace Quillon::Logic
