// The picture generator's canvas: colours, paints (solid, gradients), coverage masks with blur,
// and an RGBA image that composites in premultiplied floats and saves straight-alpha PNGs.
//
// Notes: shapes are signed-distance functions in pixels (negative inside, see Shapes.h); a fill's
// anti-aliasing takes the distance at the pixel centre as the edge's position (one-pixel ramp).
// Limits: no colour management; everything is mixed in sRGB values, as artists usually paint.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
inline Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Normalize(Vec2 a) {
    const float len = Length(a);
    return len > 1e-6f ? a / len : Vec2{0.0f, 0.0f};
}
// Turns a vector by `angle` radians; with y pointing down the turn is clockwise on screen.
inline Vec2 Rotated(Vec2 a, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
inline Vec2 FromAngle(float angle) { return {std::cos(angle), std::sin(angle)}; }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float SmoothStep(float edge0, float edge1, float v);

constexpr float kPi = 3.14159265358979f;

// The light of every picture comes from the top left; this is the direction toward it.
inline Vec2 LightDirection() { return Normalize({-0.55f, -0.83f}); }

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Lighter(Color c, float t);  // toward white by t, alpha kept
Color Darker(Color c, float t);   // toward black by t, alpha kept
// Toward a deep, warmer shade (yellow turns orange, not olive), as painted shadows do.
Color Shadowed(Color c, float t);
Color WithAlpha(Color c, float alpha);
// A greyed version (for "off" states): luminance mixed back with a little of the colour.
Color Greyed(Color c, float keep = 0.15f);

using Sdf = std::function<float(Vec2)>;
using Paint = std::function<Color(Vec2)>;

struct Stop {
    float t;
    Color color;
};
Paint Solid(Color c);
// Colour along the segment from `from` to `to`, clamped at both ends.
Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
// Colour by distance from `centre`: 0 there, 1 at `radius`; `squash` scales y (ellipses).
Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops, float squash = 1.0f);
Color SampleStops(const std::vector<Stop>& stops, float t);

// Per-pixel coverage, 0..1.
class Mask {
public:
    Mask(int width, int height);
    // Coverage of a shape, anti-aliased over one pixel; `soft` widens the ramp (in pixels).
    static Mask Of(int width, int height, const Sdf& shape, float soft = 0.0f);
    // Three box passes each way: close to a Gaussian with sigma about `radius` / 1.7.
    void Blur(int radius);
    void Scale(float factor);
    float At(int x, int y) const;
    float& Ref(int x, int y) { return cover_[static_cast<size_t>(y) * width_ + x]; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    std::vector<float> cover_;
};

class Image {
public:
    Image(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `paint` where `shape` is inside (composited over what is there).
    void Fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    // Paints `paint` weighted by a coverage mask.
    void FillMask(const Mask& mask, const Paint& paint, float opacity = 1.0f);
    // Paints `paint` over the whole image (a background).
    void FillAll(const Paint& paint);
    // Composites another image of any size with its top-left corner at (x, y), scaled to w x h.
    void Draw(const Image& src, int x, int y, int w, int h, float opacity = 1.0f);
    // Composites another image of the same size.
    void Draw(const Image& src, float opacity = 1.0f);
    // Multiplies the picture's alpha by a mask (clips what is drawn so far).
    void ClipTo(const Mask& mask);

    Color At(int x, int y) const;     // straight colour
    void Set(int x, int y, Color c);  // replaces the pixel
    void Over(int x, int y, Color c, float coverage);

    // Writes a PNG: straight RGBA (transparent pixels take the colour of their nearest visible
    // neighbour, so filtering never pulls in black), or RGB when `opaque`.
    bool Save(const std::string& path, bool opaque) const;
    // Alpha-weighted check: is there any visible pixel?
    bool AnyVisible() const;

private:
    struct Px {
        float r, g, b, a;  // premultiplied
    };
    int width_, height_;
    std::vector<Px> px_;
};

// Pixel centre of integer pixel (x, y).
inline Vec2 Centre(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

}  // namespace artgen
