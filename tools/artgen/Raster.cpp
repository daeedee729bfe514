// Canvas, paints, masks and PNG output of the picture generator.
#include "Raster.h"

#include <algorithm>
#include <deque>

#include <stb/stb_image_write.h>

namespace artgen {

float SmoothStep(float edge0, float edge1, float v) {
    // Equal edges would divide by zero, so they must differ. With edges 0 and 10, a value of 2.5
    // gives t = 0.25 and a result of about 0.156; the slope is zero at both ends.
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Color Hex(uint32_t rgb, float alpha) {
    // Bits above the lowest 24 are ignored; alpha comes only from the argument.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Color Lighter(Color c, float t) { return {Lerp(c.r, 1.0f, t), Lerp(c.g, 1.0f, t), Lerp(c.b, 1.0f, t), c.a}; }

Color Darker(Color c, float t) { return {c.r * (1.0f - t), c.g * (1.0f - t), c.b * (1.0f - t), c.a}; }

Color Shadowed(Color c, float t) {
    // Saturated colours shift warm and deep; greys and whites go a cool, slightly blue grey.
    const float saturation = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    const Color warm{c.r * 0.70f, c.g * 0.50f, c.b * 0.74f, c.a};
    const Color cool{c.r * 0.62f, c.g * 0.65f, c.b * 0.74f, c.a};
    // Both factors reach their limit at 0.4: from that saturation on the shade is fully warm, and
    // from that `t` on nothing of the original colour is left. A saturation of 0.2 gives an even
    // mix of cool and warm.
    return Mix(c, Mix(cool, warm, Clamp01(saturation * 2.5f)), Clamp01(t * 2.5f));
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Color Greyed(Color c, float keep) {
    // The weights add up to 1, so a grey keeps its brightness. `keep` 1 returns the colour as it
    // was, 0 the plain grey.
    const float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Mix({y, y, y, c.a}, c, keep);
}

Color SampleStops(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return {0, 0, 0, 0};
    // Stops must be in ascending order of t, as the first one at or above `t` ends the search.
    // Outside their range the end colours continue.
    if (t <= stops.front().t) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            const float span = stops[i].t - stops[i - 1].t;
            // Stops at 0.5 and 1 with t = 0.75 give k = 0.5. The guard avoids dividing by a nearly
            // empty span and takes the later colour instead.
            const float k = span > 1e-6f ? (t - stops[i - 1].t) / span : 1.0f;
            return Mix(stops[i - 1].color, stops[i].color, k);
        }
    }
    return stops.back().color;
}

Paint Solid(Color c) {
    return [c](Vec2) { return c; };
}

Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
    const Vec2 axis = to - from;
    // The floor covers `from` equal to `to`: the projection is then 0 and the first stop fills
    // everything. Otherwise only the position along the axis counts: halfway along gives 0.5,
    // however far to the side.
    const float lengthSquared = std::max(Dot(axis, axis), 1e-6f);
    return [=](Vec2 p) { return SampleStops(stops, Clamp01(Dot(p - from, axis) / lengthSquared)); };
}

Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops, float squash) {
    return [=](Vec2 p) {
        Vec2 d = p - centre;
        // Dividing y stretches the distance, so a squash below 1 flattens the circle: radius 100
        // with squash 0.5 reaches only 50 pixels up and down. Neither value may be zero.
        d.y /= squash;
        return SampleStops(stops, Clamp01(Length(d) / radius));
    };
}

// ---- Mask ----

Mask::Mask(int width, int height) : width_(width), height_(height), cover_(static_cast<size_t>(width) * height, 0.0f) {}

Mask Mask::Of(int width, int height, const Sdf& shape, float soft) {
    Mask m(width, height);
    // The edge itself gets cover 0.5. Without `soft` the ramp is one pixel wide; with `soft` 3 it
    // is four, from full cover 2 pixels inside to none 2 pixels outside.
    const float ramp = 1.0f + soft;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) m.Ref(x, y) = Clamp01(0.5f - shape(Centre(x, y)) / ramp);
    return m;
}

namespace {

// One running-sum box pass over a line of `count` values `stride` apart (zero beyond the ends).
void BoxPass(float* line, int count, int stride, int radius, std::vector<float>& scratch) {
    // Results go to scratch first, because the running sum still has to subtract the line's old
    // values.
    scratch.assign(static_cast<size_t>(count), 0.0f);
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    float sum = 0.0f;
    for (int i = 0; i <= radius && i < count; ++i) sum += line[i * stride];
    for (int i = 0; i < count; ++i) {
        scratch[static_cast<size_t>(i)] = sum * norm;
        const int add = i + radius + 1, drop = i - radius;
        if (add < count) sum += line[add * stride];
        if (drop >= 0) sum -= line[drop * stride];
    }
    for (int i = 0; i < count; ++i) line[i * stride] = scratch[static_cast<size_t>(i)];
}

}  // namespace

void Mask::Blur(int radius) {
    if (radius <= 0) return;
    std::vector<float> scratch;
    // Three box passes come close to a Gaussian, and cover can travel up to three times the
    // radius. Rows and columns are done separately, so the cost does not grow with the radius.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height_; ++y) BoxPass(&Ref(0, y), width_, 1, radius, scratch);
        for (int x = 0; x < width_; ++x) BoxPass(&Ref(x, 0), height_, width_, radius, scratch);
    }
}

void Mask::Scale(float factor) {
    for (float& c : cover_) c = Clamp01(c * factor);
}

float Mask::At(int x, int y) const {
    // Everything outside counts as uncovered, so a mask smaller than the image can be used:
    // FillMask leaves the rest alone and ClipTo clears it.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
    return cover_[static_cast<size_t>(y) * width_ + x];
}

// ---- Image ----

Image::Image(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height, Px{0, 0, 0, 0}) {}

void Image::Over(int x, int y, Color c, float coverage) {
    // The incoming colour is straight, while the stored pixels are already multiplied by alpha,
    // hence `c.r * a` but no such factor on the old value. Coordinates are not checked here. White
    // at half cover over opaque black gives 0.5 with alpha 1.
    const float a = Clamp01(c.a * coverage);
    if (a <= 0.0f) return;
    Px& d = px_[static_cast<size_t>(y) * width_ + x];
    const float keep = 1.0f - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

void Image::Fill(const Sdf& shape, const Paint& paint, float opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vec2 p = Centre(x, y);
            // Distances must be in pixels for this one-pixel edge. The paint is only asked for
            // pixels with some cover.
            const float cover = Clamp01(0.5f - shape(p));
            if (cover > 0.0f) Over(x, y, paint(p), cover * opacity);
        }
    }
}

void Image::FillMask(const Mask& mask, const Paint& paint, float opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float cover = mask.At(x, y);
            if (cover > 0.0f) Over(x, y, paint(Centre(x, y)), cover * opacity);
        }
    }
}

void Image::FillAll(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Over(x, y, paint(Centre(x, y)), 1.0f);
}

void Image::Draw(const Image& src, float opacity) { Draw(src, 0, 0, src.width_, src.height_, opacity); }

void Image::Draw(const Image& src, int x, int y, int w, int h, float opacity) {
    for (int dy = 0; dy < h; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        const int sy0 = dy * src.height_ / h;
        // Each target row averages the source rows it covers. From 4 rows to 2 these are 0-1 and
        // 2-3; from 2 to 4 the division could give an empty range, so at least one row is taken
        // and rows repeat.
        const int sy1 = std::max(sy0 + 1, (dy + 1) * src.height_ / h);
        for (int dx = 0; dx < w; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            const int sx0 = dx * src.width_ / w;
            const int sx1 = std::max(sx0 + 1, (dx + 1) * src.width_ / w);
            Px sum{0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    const Px& s = src.px_[static_cast<size_t>(sy) * src.width_ + sx];
                    // Summing values already multiplied by alpha keeps transparent source pixels
                    // from tinting the average.
                    sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
                }
            }
            const float n = static_cast<float>((sy1 - sy0) * (sx1 - sx0));
            const float a = sum.a / n * opacity;
            if (a <= 0.0f) continue;
            Px& d = px_[static_cast<size_t>(ty) * width_ + tx];
            // Averages and fades in one factor; the sums need no further alpha, as it is already
            // in them.
            const float k = opacity / n, keep = 1.0f - a;
            d.r = sum.r * k + d.r * keep;
            d.g = sum.g * k + d.g * keep;
            d.b = sum.b * k + d.b * keep;
            d.a = a + d.a * keep;
        }
    }
}

void Image::ClipTo(const Mask& mask) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Px& d = px_[static_cast<size_t>(y) * width_ + x];
            const float k = mask.At(x, y);
            // Colour is stored multiplied by alpha, so all four values shrink together; scaling
            // alpha alone would make the pixel too bright.
            d.r *= k, d.g *= k, d.b *= k, d.a *= k;
        }
    }
}

Color Image::At(int x, int y) const {
    const Px& p = px_[static_cast<size_t>(y) * width_ + x];
    // Divides alpha back out to return a straight colour. Nearly empty pixels have no usable
    // colour and come back as zero.
    if (p.a <= 1e-6f) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Image::Set(int x, int y, Color c) {
    // Replaces the pixel instead of blending over it, and stores it multiplied by alpha as Over
    // does.
    const float a = Clamp01(c.a);
    px_[static_cast<size_t>(y) * width_ + x] = {c.r * a, c.g * a, c.b * a, a};
}

bool Image::AnyVisible() const {
    return std::any_of(px_.begin(), px_.end(), [](const Px& p) { return p.a > 1.0f / 255.0f; });
}

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

bool Image::Save(const std::string& path, bool opaque) const {
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * channels, 0);
    // Also marks pixels filled by the spreading below, so each one enters the queue at most once.
    std::vector<bool> visible(static_cast<size_t>(width_) * height_, false);
    std::deque<int> frontier;
    for (int i = 0; i < width_ * height_; ++i) {
        const Px& p = px_[static_cast<size_t>(i)];
        uint8_t* o = &out[static_cast<size_t>(i) * channels];
        const uint8_t alpha = opaque ? 255 : ToByte(p.a);
        // Pixels whose alpha rounds to 0 keep zero bytes for now and get a neighbour's colour
        // later.
        if (alpha == 0) continue;
        // An opaque picture drops alpha but keeps the straight colour; the floor turns a pixel
        // never painted into black instead of dividing by zero.
        const float a = opaque ? std::max(p.a, 1e-6f) : p.a;
        o[0] = ToByte(p.r / a), o[1] = ToByte(p.g / a), o[2] = ToByte(p.b / a);
        if (!opaque) o[3] = alpha;
        visible[static_cast<size_t>(i)] = true;
        frontier.push_back(i);
    }
    // Spread the colour of visible pixels into the transparent ones, nearest first.
    while (!opaque && !frontier.empty()) {
        // Taking from the front and adding at the back grows the colour outwards ring by ring. A
        // picture with nothing visible starts with an empty queue and stays zero.
        const int i = frontier.front();
        frontier.pop_front();
        const int x = i % width_, y = i / width_;
        const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : around) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= width_ || n[1] >= height_) continue;
            const int j = n[1] * width_ + n[0];
            if (visible[static_cast<size_t>(j)]) continue;
            visible[static_cast<size_t>(j)] = true;
            // Only the three colour bytes are copied, so the pixel stays transparent. Without
            // this, texture filtering would mix black into the edges of the shape.
            std::copy_n(&out[static_cast<size_t>(i) * 4], 3, &out[static_cast<size_t>(j) * 4]);
            frontier.push_back(j);
        }
    }
    // This is a global of stb_image_write, so it also holds for PNG files written later.
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), width_, height_, channels, out.data(), width_ * channels) != 0;
}

}  // namespace artgen
