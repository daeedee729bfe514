// Canvas: the root of a user-interface tree, scaled from a reference resolution.
//
// With a camera ("worldCamera") the canvas fills that camera's view: it stands planeDistance in
// front of the camera, turned like it, scaled so that one canvas unit covers scaleFactor pixels;
// world-to-screen through the camera then lands on the canvas's pixels. If the camera is a child
// of the canvas, the camera is placed in front of the canvas instead. Without a camera it is an
// overlay: canvas world units are screen pixels, and it draws over the last pass to the screen.
// scaleFactor = 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight).
// Limits: nested canvases are plain parts of their root canvas's tree.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas final : public Behaviour {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;  // higher draws later (on top) among canvases of one camera

    // Document fields: "referenceResolution", "matchWidthOrHeight", "worldCamera", "planeDistance",
    // "sortingOrder".
    void VisitFields(FieldVisitor& f) override;

    // The camera this canvas is drawn by, or null for an overlay.
    Camera* renderCamera() const { return worldCamera.get(); }
    bool isRootCanvas() const;
    // Pixels per canvas unit, and the canvas's size in canvas units (as of the last layout).
    float scaleFactor() const { return scaleFactor_; }
    glm::vec2 size() const { return size_; }
    RectTransform& rectTransform();

    // The scale factor for a target of this many pixels.
    float ScaleFor(glm::vec2 pixels) const;
    // Sizes and places the canvas for its camera or the screen (called by UISystem::Layout).
    void UpdatePlacement();

    // Enabled root canvases on active objects, in draw order: by camera depth, then sortingOrder,
    // with overlays last.
    static std::vector<Canvas*> allCanvases();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{1080.0f, 1920.0f};
};

}  // namespace engine
