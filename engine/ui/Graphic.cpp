/*
 * Supplies the shared document fields, the tinted colour and the default rectangle hit test of
 * drawable components.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIDraw.h"

namespace engine {

void Graphic::VisitFields(FieldVisitor& f) {
    // Visited through a local, so SetEnabled runs only when the document changes the flag.
    bool on = enabled();
    f.Bool("enabled", on);
    if (on != enabled()) SetEnabled(on);
    f.Colour("color", color);
    f.Bool("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Color Graphic::drawColor() const { return MultiplyColor(color, tint_); }

bool Graphic::HitTest(glm::vec2 screenPoint, const Camera* camera) const {
    RectTransform* rt = rectTransform();
    // A graphic without a RectTransform is never hit.
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, camera);
}

}  // namespace engine
