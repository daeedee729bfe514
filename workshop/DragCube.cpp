/*
 * Slides tfOriginPanel across the table with the finger. The gesture handlers keep only the
 * running flag, and OnFrame does the moving: it projects the panel to the screen, shifts that
 * point by the finger's delta and casts a ray from there onto the table layer. Working from the
 * panel's own screen point means it does not jump to the finger when touched. While isStop is set
 * nothing moves, and HandleFingerSet answers a moving finger with a log line and a haptic pulse.
 */
#include "workshop/DragCube.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"
#include "workshop/Game.h"

namespace Quillon::Logic {

namespace {

std::string VectorText(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}

}  // namespace

void DragCube::VisitFields(engine::FieldVisitor& f) {
    f.Object("tfOriginPanel", tfOriginPanel);
    f.Object("tfColliderParent", tfColliderParent);
    f.Bool("isStop", isStop);
}

void DragCube::OnEnable() {
    auto& gestures = engine().gestures();
    using engine::FingerEvent;
    gestures.Subscribe(FingerEvent::Down, *this, [this](const engine::Finger& f) { HandeFingerDown(f); });
    gestures.Subscribe(FingerEvent::Held, *this, [this](const engine::Finger& f) { HandleFingerSet(f); });
    gestures.Subscribe(FingerEvent::Up, *this, [this](const engine::Finger& f) { HandleFingerUp(f); });
}

void DragCube::OnDisable() {
    engine().gestures().UnsubscribeAll(*this);
    // No Up event arrives after unsubscribing, so the flag has to be cleared here or a drag would
    // seem to go on at the next enable.
    running = false;
}

void DragCube::HandeFingerDown(const engine::Finger& finger) {
    if (!finger.startedOverGui) running = true;
}

void DragCube::HandleFingerUp(const engine::Finger&) {
    // Another finger of ours may still be on the table.
    running = !engine().gestures().GetFingers(true, 1).empty();
}

void DragCube::HandleFingerSet(const engine::Finger&) {
    if (!isStop) return;
    auto& gestures = engine().gestures();
    // A finger resting still has a zero delta and gets no warning.
    if (glm::length(gestures.GetScaledDelta(gestures.GetFingers(true, 1))) <= 0.0f) return;
    // Held comes once per finger; the warning once per frame.
    if (mWarnedFrame == engine().frame()) return;
    mWarnedFrame = engine().frame();
    engine::log::Info("禁止移动");
    engine().platform().PlayMediumImpact();
}

void DragCube::OnFrame(float) {
    Game* game = GetComponent<Game>();
    // The delta is read anew in each frame, so movement made while any of these conditions fails
    // is dropped, not saved up.
    if (!game || !game->GetIsRun() || !running || isStop || !tfOriginPanel) return;
    auto& gestures = engine().gestures();
    glm::vec2 d = engine::Gestures::GetScreenDelta(gestures.GetFingers(true, 1));
    if (d == glm::vec2(0.0f)) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        if (!mNoCameraLogged) engine::log::Warning("DragCube: there is no main camera to drag the panel with");
        mNoCameraLogged = true;
        return;
    }
    // Finger pixels are the game screen's; the camera may film into a texture of another size.
    engine::Platform& platform = engine().platform();
    // With a camera 540 pixels wide on a screen 1080 wide, a finger delta of 20 becomes 10. The
    // max keeps a screen size of 0 from dividing by zero.
    d *= glm::vec2(float(camera->pixelWidth()) / float(std::max(1, platform.screenWidth())),
                   float(camera->pixelHeight()) / float(std::max(1, platform.screenHeight())));

    engine::Transform& panel = tfOriginPanel->transform();
    glm::vec3 p = camera->WorldToScreenPoint(panel.position());
    engine::log::Info("orig screenpoint=" + VectorText(p));
    engine::Ray ray = camera->ScreenPointToRay(glm::vec2(p) + d);
    auto hit = engine().physics().Raycast(ray, std::numeric_limits<float>::infinity(), kTableLayer);
    if (!hit) return;  // off the table: the panel stays where it is
    glm::vec3 at = panel.position();
    // Only x and z come from the hit, so the panel keeps its height: at height 2, a hit at (1.2,
    // 0.4, -3) puts it at (1.2, 2, -3).
    panel.SetPosition({hit->point.x, at.y, hit->point.z});
    // Given the panel's final position, height included, so the two stay together after every
    // move.
    if (tfColliderParent) tfColliderParent->transform().SetPosition(panel.position());
}

}  // namespace Quillon::Logic
