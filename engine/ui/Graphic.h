// Graphic: the base of everything a canvas draws (images, raw images, texts, skeletal art).
//
// A graphic draws while it is enabled and active; its `enabled` flag hides only its own drawing
// (children still draw). The drawn colour is color x tint (set by a button's colour states) x
// the opacity of the CanvasGroups above. raycastTarget makes it catch the pointer.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

class Camera;
class RectTransform;
class UIDrawContext;

class Graphic : public Behaviour {
public:
    Color color;
    bool raycastTarget = true;

    // Document fields: "enabled" (false: not drawn, not hit), "color", "raycastTarget".
    void VisitFields(FieldVisitor& f) override;

    RectTransform* rectTransform() const;
    // Set by selectables (button colour states); white draws the colour as it is.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // color x tint, before group opacity.
    Color drawColor() const;

    // Adds this graphic's draw items (called in draw order by the render step).
    virtual void Populate(UIDrawContext& ctx) = 0;
    // Whether the screen point falls on this graphic (its rectangle, by default).
    virtual bool HitTest(glm::vec2 screenPoint, const Camera* camera) const;

private:
    Color tint_;
};

}  // namespace engine
