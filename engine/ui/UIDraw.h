// UIDrawContext: what a graphic draws with during the render step: rectangle-local points turned
// into the pixels of the camera pass (or of the screen, for an overlay canvas), with the group
// opacity of the element applied. Graphics call AddQuad / AddText from Graphic::Populate.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Transform;
class Texture;

Color MultiplyColor(Color a, Color b);

class UIDrawContext {
public:
    // camera: the canvas's camera, or null for an overlay canvas (canvas world units are pixels).
    UIDrawContext(const Camera* camera, std::vector<UIItem>& out) : camera_(camera), out_(out) {}

    // The product of the CanvasGroup opacities above the element being drawn.
    float alpha = 1.0f;

    const Camera* camera() const { return camera_; }
    // A point of t's local space in the pass's pixels.
    glm::vec2 ToPixels(const Transform& t, glm::vec2 local) const;
    // Pixels per local unit of t along its up axis (for font sizes).
    float PixelsPerUnit(const Transform& t) const;

    // A quad of local corners in the order lower-left, lower-right, upper-right, upper-left.
    // opaque: the quad hides what lies behind it wholly (drawn without blending).
    void AddQuad(const Transform& t, const glm::vec2 local[4], const glm::vec2 uv[4], Color color,
                 const Texture* texture, bool opaque = false);
    // An axis-aligned local rectangle with texture coordinates (u0, v0, u1, v1).
    void AddRect(const Transform& t, const UIRect& r, glm::vec4 uv, Color color, const Texture* texture,
                 bool opaque = false);
    // A text in a local rectangle; the font size is in local units.
    void AddText(const Transform& t, const UIRect& r, UIText text);
    void AddClip(glm::vec2 min, glm::vec2 max, bool enabled);

    std::vector<UIItem>& items() { return out_; }

private:
    const Camera* camera_;
    std::vector<UIItem>& out_;
};

}  // namespace engine
