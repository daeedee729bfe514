// CanvasGroup and RectMask2D: settings that hold for a whole subtree of a canvas.
//
// CanvasGroup: alpha multiplies the opacity of every graphic below (and on) its object;
// interactable false makes the controls below refuse input; blocksRaycasts false lets the
// pointer pass through everything below. RectMask2D clips drawing and pointer hits below it to
// its rectangle (on screen, axis-aligned), as a scroll view's viewport needs.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Document fields: "alpha", "interactable", "blocksRaycasts".
    void VisitFields(FieldVisitor& f) override {
        f.Float("alpha", alpha);
        f.Bool("interactable", interactable);
        f.Bool("blocksRaycasts", blocksRaycasts);
    }
};

class RectMask2D final : public Behaviour {
public:
    void VisitFields(FieldVisitor&) override {}
};

}  // namespace engine
