/*
 * Passes a light's fields through the visitor and keeps the light registered with the engine's
 * render system while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

void Light::VisitFields(FieldVisitor& f) {
    bool on = enabled();
    f.Bool("enabled", on);
    SetEnabled(on);
    // The type travels as text and is matched exactly, so "point" is refused and the old type
    // stays.
    std::string kind = type == LightType::Point ? "Point" : "Directional";
    f.String("kind", kind);
    if (kind == "Point") type = LightType::Point;
    else if (kind == "Directional") type = LightType::Directional;
    else log::Error(DebugName() + ": light kind \"" + kind + "\" is unknown (Directional or Point); it stays as it was");
    f.Colour("color", color);
    f.Float("intensity", intensity);
    f.Float("range", range);
}

void Light::OnEnable() { engine().render().Register(*this); }
void Light::OnDisable() { engine().render().Unregister(*this); }

}  // namespace engine
