/*
 * Turns pictures into draw items for the canvas, cutting rectangle and texture coordinates
 * together so that both always describe the same part. Image::Populate picks the texture and
 * coordinates, optionally fits the sprite's aspect, and hands over to the simple, sliced or filled
 * path. RawImage skips these modes and draws its texture as one rectangle. Without a RectTransform
 * neither draws anything.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/UIDraw.h"

namespace engine {

namespace {

// The order must match the enum's values, because EnumByName casts the index of the matching name
// to the enum. The same holds for the fill names below.
constexpr std::array<const char*, 3> kTypeNames = {"Simple", "Sliced", "Filled"};
constexpr std::array<const char*, 3> kFillNames = {"Horizontal", "Vertical", "Radial360"};

// The largest rectangle of the sprite's aspect inside r, placed by the pivot.
UIRect FitAspect(UIRect r, glm::vec2 spriteSize, glm::vec2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // A 200x100 sprite in a 100x100 rectangle has ratio 2 against 1, so the height becomes 50. A
    // pivot of 0.5 then shifts y by 25, half of the spare height.
    float spriteRatio = spriteSize.x / spriteSize.y, rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

}  // namespace

void Image::VisitFields(FieldVisitor& f) {
    Graphic::VisitFields(f);
    f.Asset("sprite", sprite);
    // "type" names the component itself in documents.
    detail::EnumByName(f, "imageType", type, kTypeNames);
    detail::EnumByName(f, "fillMethod", fillMethod, kFillNames);
    f.Int("fillOrigin", fillOrigin);
    f.Bool("fillClockwise", fillClockwise);
    float amount = fillAmount_;
    f.Float("fillAmount", amount);
    // Goes through the setter so that values from a document are clamped too.
    SetFillAmount(amount);
    f.Bool("preserveAspect", preserveAspect);
    f.Vec4("border", border);
}

void Image::SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // Anchors must coincide for the size delta to be the full size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite->size());
}

void Image::Populate(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UIRect r = rt->rect();
    // Without a sprite the texture stays null and the rectangle is drawn in plain colour.
    const Texture* tex = sprite ? sprite->texture().get() : nullptr;
    glm::vec4 uv = sprite ? sprite->uv() : glm::vec4(0, 0, 1, 1);
    Color c = drawColor();
    if (preserveAspect && sprite && type != ImageType::Sliced) r = FitAspect(r, sprite->size(), rt->pivot());
    switch (type) {
        case ImageType::Simple: ctx.AddRect(transform(), r, uv, c, tex); break;
        case ImageType::Sliced: PopulateSliced(ctx, r, uv, c, tex); break;
        case ImageType::Filled: PopulateFilled(ctx, r, uv, c, tex); break;
    }
}

void Image::PopulateSliced(UIDrawContext& ctx, const UIRect& r, glm::vec4 uv, Color c, const Texture* tex) {
    glm::vec2 spriteSize = sprite ? sprite->size() : glm::vec2(0.0f);
    if (!sprite || border == glm::vec4(0.0f) || spriteSize.x <= 0 || spriteSize.y <= 0) {
        ctx.AddRect(transform(), r, uv, c, tex);
        return;
    }
    // Borders in canvas units (one per sprite pixel), shrunk when the rectangle is too small.
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    // Both borders shrink by the same factor: 30 and 10 in a width of 20 become 15 and 5, leaving
    // a middle column of zero width instead of a negative one.
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    glm::vec2 du = {uv.z - uv.x, uv.w - uv.y};
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Uses the unshrunk border, so a shrunk corner shows its whole picture squeezed rather than
    // cropped. A border of 20 on a sprite 100 wide cuts at a fifth of the coordinate range.
    const float us[4] = {uv.x, uv.x + du.x * border.x / spriteSize.x, uv.z - du.x * border.z / spriteSize.x, uv.z};
    const float vs[4] = {uv.y, uv.y + du.y * border.y / spriteSize.y, uv.w - du.y * border.w / spriteSize.y, uv.w};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            ctx.AddRect(transform(), UIRect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                        {us[col], vs[row], us[col + 1], vs[row + 1]}, c, tex);
}

void Image::PopulateFilled(UIDrawContext& ctx, const UIRect& r, glm::vec4 uv, Color c, const Texture* tex) {
    float a = fillAmount_;
    if (a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 pos = r.min(), size = r.size();
        glm::vec2 uvMin = {uv.x, uv.y}, uvMax = {uv.z, uv.w};
        // The picture is uncovered, not squeezed: at 0.25 and a width of 200 the piece starts 150
        // in, is 50 wide and uses the last quarter of the coordinates. An origin other than 1
        // fills from the left or bottom.
        if (fillOrigin == 1) {  // from the right / top
            pos[axis] += size[axis] * (1.0f - a);
            uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * a;
        } else {
            uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * a;
        }
        size[axis] *= a;
        ctx.AddRect(transform(), UIRect{pos.x, pos.y, size.x, size.y}, {uvMin.x, uvMin.y, uvMax.x, uvMax.y}, c, tex);
        return;
    }
    // Radial360: a fan from the centre, cut along the rectangle's edges.
    constexpr float kPi = 3.14159265358979f;
    const glm::vec2 centre = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = starts[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise from the right, so a clockwise fill counts down.
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * a;
    auto edgePoint = [&](float degrees) {
        glm::vec2 d = {std::cos(degrees * kPi / 180.0f), std::sin(degrees * kPi / 180.0f)};
        // Distance along the ray to the vertical edge, and below to the horizontal one; the nearer
        // is where the ray leaves the rectangle. The huge value stands in for a ray parallel to
        // that edge.
        float tx = std::fabs(d.x) > 1e-7f ? hw / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-7f ? hh / std::fabs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // Steps are degrees swept from the start, not absolute angles.
    std::vector<float> steps = {0.0f, sweep};
    // Angle of the upper right corner, 45 for a square; the other three follow by symmetry.
    float corner = std::atan2(hh, hw) * 180.0f / kPi;
    for (float cornerAngle : {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner}) {
        // Adding 720 keeps the value positive for fmod. In a square filled clockwise from the
        // bottom, the corner at 225 gives -315 + 720 = 405, so it is met after 45 degrees.
        float s = std::fmod((cornerAngle - start) * dir + 720.0f, 360.0f);
        // Only corners strictly inside the sweep become cuts; without them a straight edge would
        // slice the corner off.
        if (s > 0.0f && s < sweep) steps.push_back(s);
    }
    // Corners were added by angle, not in the order the sweep meets them. A quarter fill of that
    // square yields 0, 45, 90, hence two triangles.
    std::sort(steps.begin(), steps.end());
    auto uvAt = [&](glm::vec2 p) {
        glm::vec2 t = (p - r.min()) / r.size();
        return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    };
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        glm::vec2 p0 = edgePoint(start + dir * steps[i]), p1 = edgePoint(start + dir * steps[i + 1]);
        if (dir < 0) std::swap(p0, p1);  // counter-clockwise on screen
        // Repeating the last point turns the quad into a triangle.
        const glm::vec2 local[4] = {centre, p0, p1, p1};
        const glm::vec2 uvs[4] = {uvAt(centre), uvAt(p0), uvAt(p1), uvAt(p1)};
        ctx.AddQuad(transform(), local, uvs, c, tex);
    }
}

void RawImage::VisitFields(FieldVisitor& f) {
    Graphic::VisitFields(f);
    f.Asset("texture", texture);
    f.Vec4("uvRect", uvRect);
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    // Only the shown part counts: a texture 256 wide with a uvRect width of 0.5 gives 128.
    rt->SetSizeDelta({float(texture->width()) * uvRect.z, float(texture->height()) * uvRect.w});
}

void RawImage::Populate(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Converts position and size to minimum and maximum corners, the form AddRect is given for
    // sprites too.
    glm::vec4 uv = {uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    // A camera's picture is opaque (its camera clears it and opaque surfaces write alpha 1).
    bool opaque = dynamic_cast<const RenderTexture*>(texture.get()) != nullptr;
    ctx.AddRect(transform(), rt->rect(), uv, drawColor(), texture.get(), opaque);
}

}  // namespace engine
