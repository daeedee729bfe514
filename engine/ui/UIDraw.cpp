/*
 * Converts shapes from an element's local space to pixels and appends them to a shared item list
 * in call order. Quads and texts also get the group opacity multiplied into their alpha.
 */
#include "engine/ui/UIDraw.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Color MultiplyColor(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

glm::vec2 UIDrawContext::ToPixels(const Transform& t, glm::vec2 local) const {
    return RectTransformUtility::WorldToScreenPoint(camera_, t.TransformPoint({local.x, local.y, 0.0f}));
}

// Measures one local unit upwards on screen, so the transform's scale and the camera both count.
float UIDrawContext::PixelsPerUnit(const Transform& t) const {
    return glm::length(ToPixels(t, {0.0f, 1.0f}) - ToPixels(t, {0.0f, 0.0f}));
}

void UIDrawContext::AddQuad(const Transform& t, const glm::vec2 local[4], const glm::vec2 uv[4], Color color,
                            const Texture* texture, bool opaque) {
    UIQuad q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = ToPixels(t, local[i]);
        q.uvs[i] = uv[i];
    }
    color.a *= alpha;
    q.color = color;
    q.texture = texture;
    // Tested after group opacity is applied: an opaque quad in a group at 0.5 has alpha 0.5 and
    // must be blended.
    q.opaque = opaque && color.a >= 1.0f;
    out_.push_back(q);
}

void UIDrawContext::AddRect(const Transform& t, const UIRect& r, glm::vec4 uv, Color color, const Texture* texture,
                            bool opaque) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const glm::vec2 local[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    AddQuad(t, local, uvs, color, texture, opaque);
}

void UIDrawContext::AddText(const Transform& t, const UIRect& r, UIText text) {
    // All four corners are converted because a rotated element's extremes may be any of them; the
    // text gets their upright bounding box, not a rotated one.
    glm::vec2 a = ToPixels(t, r.min()), b = ToPixels(t, r.max());
    glm::vec2 c = ToPixels(t, {r.x, r.y + r.height}), d = ToPixels(t, {r.x + r.width, r.y});
    text.min = glm::min(glm::min(a, b), glm::min(c, d));
    text.max = glm::max(glm::max(a, b), glm::max(c, d));
    text.fontSize *= PixelsPerUnit(t);
    text.color.a *= alpha;
    text.outline.a *= alpha;
    out_.push_back(std::move(text));
}

void UIDrawContext::AddClip(glm::vec2 min, glm::vec2 max, bool enabled) {
    UIClip c;
    c.min = min;
    c.max = max;
    c.enabled = enabled;
    out_.push_back(c);
}

}  // namespace engine
