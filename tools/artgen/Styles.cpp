// Painting recipes of the picture generator.
#include "Styles.h"

#include <algorithm>

namespace artgen {

// Mixing in one fixed dark tone ties the outlines of differently coloured parts together, while
// each keeps some of its base hue.
Color OutlineFor(Color base) { return Mix(Darker(Shadowed(base, 0.4f), 0.5f), Hex(0x2A1838), 0.35f); }

// This paints over whatever is already there, so call it before painting the body. The shadow also
// fills the area under the body and would show through a translucent one.
void DropShadow(Image& img, const Sdf& silhouette, Vec2 offset, int blur, float opacity, Color color) {
    Mask m = Mask::Of(img.width(), img.height(), Translate(silhouette, offset));
    m.Blur(blur);
    img.FillMask(m, Solid(color), opacity);
}

void Glow(Image& img, const Sdf& silhouette, int blur, Color color, float opacity) {
    Mask m = Mask::Of(img.width(), img.height(), silhouette);
    m.Blur(blur);
    img.FillMask(m, Solid(color), opacity);
}

// Distances are negative inside, so depth is -shape(p). The band is 1 at the edge and 0 at
// `width`. With width 9, depth 4.5, strength 0.3 and an edge facing the light, k is 0.5 * 0.3 =
// 0.15. The lambda copies the shape and base paint, so the result does not depend on the caller's
// variables.
Paint Bevelled(const Sdf& shape, Paint base, float width, float strength) {
    const Vec2 light = LightDirection();
    return [=](Vec2 p) {
        const Color c = base(p);
        const float depth = -shape(p);
        const float band = 1.0f - SmoothStep(0.0f, width, depth);
        // Leaving here spares the interior the numeric gradient in NormalAt.
        if (band <= 0.0f) return c;
        const float facing = Dot(NormalAt(shape, p), light);
        const float k = facing * band * strength;
        return k >= 0.0f ? Lighter(c, k) : Shadowed(c, -k * 0.85f);
    };
}

void GlossCap(Image& img, const Sdf& shape, float inset, float depth, float opacity) {
    const Bounds b = BoundsOf(shape, img.width(), img.height());
    if (b.width() <= 0.0f) return;
    const float w = b.width(), h = b.height();
    // `depth` is a fraction of the shape's height. With y0 = 10, h = 80 and depth = 0.5, bottom is
    // 50, the ellipse's centre is at 22 and its vertical radius is 28, so it ends exactly at 50.
    const float bottom = b.y0 + h * depth;
    // A wide ellipse whose lower edge curves through `bottom` clips the inset shape.
    const Vec2 c{b.centre().x - w * 0.06f, b.y0 + h * depth * 0.30f};
    const Sdf cap = Intersect(Offset(shape, -inset), Ellipse(c, {w * 0.60f, bottom - c.y}));
    img.Fill(cap, Linear({0, b.y0}, {0, bottom}, {{0.0f, {1, 1, 1, 0.85f}}, {1.0f, {1, 1, 1, 0.14f}}}), opacity);
}

void Specular(Image& img, Vec2 at, Vec2 half, float angle, float opacity) {
    const Sdf spot = Rotate(Ellipse(at, half), at, angle);
    img.Fill(spot, Solid({1, 1, 1, 1}), opacity);
}

// Each layer covers part of the one before: shadow, outline, body, gloss, spot. The outline is the
// whole grown shape, and the body then hides all but its rim. An outlineColor with zero alpha
// means a colour derived from the base.
void GlossyBody(Image& img, const Sdf& shape, Color base, const GlossyLook& look) {
    const Sdf outer = look.outline > 0.0f ? Offset(shape, look.outline) : shape;
    if (look.shadow) DropShadow(img, outer, look.shadowOffset, look.shadowBlur, look.shadowOpacity);
    if (look.outline > 0.0f) img.Fill(outer, Solid(look.outlineColor.a > 0.0f ? look.outlineColor : OutlineFor(base)));
    const Bounds b = BoundsOf(shape, img.width(), img.height());
    const Paint body =
        Linear({0, b.y0}, {0, b.y1},
               {{0.0f, Lighter(base, look.gradient)}, {0.45f, base}, {1.0f, Shadowed(base, look.gradient * 0.8f)}});
    img.Fill(shape, Bevelled(shape, body, look.bevel, look.bevelStrength));
    if (look.gloss > 0.0f) GlossCap(img, shape, look.glossInset, look.glossDepth, look.gloss);
    if (look.specular > 0.0f) {
        // The spot sits just inside the top-left edge: walking in from outside along the light
        // line, the first point that is well inside the shape.
        const Vec2 c = b.centre();
        const Vec2 dir = LightDirection();
        const float reach = std::min(b.width(), b.height()) * 0.5f;
        // The walk starts at 1.5 times reach because a square's corner is about 1.41 times reach
        // from its centre. If no point down to the centre is deep enough, as in a shape with a
        // large hole, no spot is painted.
        for (float t = reach * 1.5f; t >= 0.0f; t -= 1.0f) {
            const Vec2 p = c + dir * t;
            if (shape(p) > -look.glossInset * 1.6f) continue;
            const float s = reach * 0.11f;
            Specular(img, p, {s * 1.15f, s * 0.55f}, -0.72f, 0.85f * look.specular);
            break;
        }
    }
}

void FlatBody(Image& img, const Sdf& shape, Color fill, Color edge, float outline) {
    if (outline > 0.0f) img.Fill(Offset(shape, outline), Solid(edge));
    img.Fill(shape, Solid(fill));
}

float HashNoise(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps, so negative coordinates are valid too. The same input gives the
    // same value, which keeps pictures repeatable.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, so the result runs from 0 to 1 inclusive.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float PeriodicNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // In C++ -1 % 4 is -1, so p is added before the second remainder to give 3. The period must
    // not be 0.
    const auto wrap = [](int v, int p) { return ((v % p) + p) % p; };
    const float tx = x - fx, ty = y - fy;
    // These weights are flat at both ends of a cell, so no creases show along the lattice lines.
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const float a = HashNoise(wrap(ix, periodX), wrap(iy, periodY), seed);
    const float b = HashNoise(wrap(ix + 1, periodX), wrap(iy, periodY), seed);
    const float c = HashNoise(wrap(ix, periodX), wrap(iy + 1, periodY), seed);
    const float d = HashNoise(wrap(ix + 1, periodX), wrap(iy + 1, periodY), seed);
    return Lerp(Lerp(a, b, sx), Lerp(c, d, sx), sy);
}

float TileFbm(float x, float y, float tileX, float tileY, int cellsX, int cellsY, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.0f, amp = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        // Cells double with each octave and are passed on as the period too, so every octave still
        // repeats at the tile's edge.
        const int cx = cellsX << o, cy = cellsY << o;
        sum += amp * PeriodicNoise(x / tileX * static_cast<float>(cx), y / tileY * static_cast<float>(cy), cx, cy,
                                   seed + static_cast<uint32_t>(o) * 101u);
        weight += amp;
        amp *= 0.5f;
    }
    // Dividing by the total weight, 1.75 for three octaves, keeps the result within 0 to 1. This
    // needs at least one octave.
    return sum / weight;
}

}  // namespace artgen
