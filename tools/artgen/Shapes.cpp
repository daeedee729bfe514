// Signed-distance primitives and set operations of the picture generator.
#include "Shapes.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace artgen {

namespace {

// Projects p onto the line and clamps to the ends. For a = (0, 0), b = (10, 0) and p = (13, 4) the
// projection 1.3 becomes 1, and the distance is 5. The lower limit on the divisor turns a segment
// of no length into a plain distance to a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f));
    return Length(pa - ba * h);
}

// Brings a finite angle into -pi..pi by whole turns, so 3.5 becomes about -2.78. Differences of
// two angles need this before they are compared.
float WrapAngle(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

float AngleOf(Vec2 v) { return std::atan2(v.y, v.x); }

}  // namespace

Sdf Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return Length(p - centre) - radius; };
}

// An estimate that is exact on the outline and along the axes: the scaled radius minus one,
// divided by the length of its gradient. With radii 10 and 5 and a point 10 below the centre, k0 =
// 2 and k1 = 0.4, which gives 5. Both radii must be above zero.
Sdf Ellipse(Vec2 centre, Vec2 radii) {
    return [=](Vec2 p) {
        const Vec2 q = p - centre;
        const float k0 = Length({q.x / radii.x, q.y / radii.y});
        const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
        // At the centre both lengths are zero and the division has no value; the nearest outline
        // there is the smaller radius away.
        if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
        return k0 * (k0 - 1.0f) / k1;
    };
}

// The half sizes include the rounding: a smaller box is measured and then grown by the radius,
// which therefore must not exceed the smaller half.
Sdf Box(Vec2 centre, Vec2 half, float radius) {
    return [=](Vec2 p) {
        const Vec2 q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The first term counts only outside the inner box and the second only inside it. At the
        // centre of a box with halves 29.5 and 13.5 and radius 3, they give 0 - 10.5 - 3 = -13.5,
        // the depth to the nearest side.
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

// Takes the corners in order, x0 below x1 and y0 below y1; swapped ones would give negative
// halves.
Sdf Rect(float x0, float y0, float x1, float y1, float radius) {
    return Box({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, radius);
}

// The round ends reach halfWidth beyond a and b.
Sdf Capsule(Vec2 a, Vec2 b, float halfWidth) {
    return [=](Vec2 p) { return SegmentDistance(p, a, b) - halfWidth; };
}

Sdf Ring(Vec2 centre, float radius, float halfWidth) {
    return [=](Vec2 p) { return std::abs(Length(p - centre) - radius) - halfWidth; };
}

// Part of a ring with round ends. Angles are in radians from the x axis, growing clockwise on
// screen, and the arc spans halfAperture to either side of midAngle.
Sdf Arc(Vec2 centre, float radius, float midAngle, float halfAperture, float halfWidth) {
    const Vec2 endA = centre + FromAngle(midAngle - halfAperture) * radius;
    const Vec2 endB = centre + FromAngle(midAngle + halfAperture) * radius;
    return [=](Vec2 p) {
        const Vec2 q = p - centre;
        // Inside the span the ring's own distance holds; elsewhere the nearer end point counts.
        // The wrap matters at the left, where angles jump: 3.0 against -3.0 differs by 6.0 but is
        // only 0.28 apart.
        if (std::abs(WrapAngle(AngleOf(q) - midAngle)) <= halfAperture) return std::abs(Length(q) - radius) - halfWidth;
        return std::min(Length(p - endA), Length(p - endB)) - halfWidth;
    };
}

// Takes the distance to the nearest edge and finds the sign by counting crossings. The list closes
// itself, may run either way round and may be concave. An empty list yields a huge positive
// distance, so nothing is inside.
Sdf Polygon(std::vector<Vec2> points) {
    // Sdf objects are copied often, and the shared pointer lets all copies use one list of points.
    auto pts = std::make_shared<const std::vector<Vec2>>(std::move(points));
    return [pts](Vec2 p) {
        const std::vector<Vec2>& v = *pts;
        const size_t n = v.size();
        float best = std::numeric_limits<float>::max();
        float sign = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            // Nearest point on this edge, as an offset. Squared lengths are compared so that one
            // square root at the end is enough.
            const Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9f));
            best = std::min(best, Dot(b, b));
            // Flips the sign for each edge that crosses the point's horizontal line on one side of
            // it. One comparison includes equality and the other does not, so a corner at exactly
            // the same height is not counted twice.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(best);
    };
}

Sdf Polyline(std::vector<Vec2> points, float halfWidth) {
    auto pts = std::make_shared<const std::vector<Vec2>>(std::move(points));
    return [pts, halfWidth](Vec2 p) {
        const std::vector<Vec2>& v = *pts;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 1; i < v.size(); ++i) best = std::min(best, SegmentDistance(p, v[i - 1], v[i]));
        // One point has no segment, so the loop above did nothing; it becomes a round dot.
        if (v.size() == 1) best = Length(p - v[0]);
        return best - halfWidth;
    };
}

// The first corner points straight up, since y runs downward, and the rest follow clockwise on
// screen.
std::vector<Vec2> RegularPoints(Vec2 centre, float radius, int corners, float rotation) {
    std::vector<Vec2> out;
    for (int i = 0; i < corners; ++i) {
        const float a = -kPi * 0.5f + rotation + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(corners);
        out.push_back(centre + FromAngle(a) * radius);
    }
    return out;
}

// Alternates outer and inner points, starting with a tip at the top. Five tips give ten points, 36
// degrees apart.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int tips, float rotation) {
    std::vector<Vec2> out;
    for (int i = 0; i < tips * 2; ++i) {
        const float a = -kPi * 0.5f + rotation + kPi * static_cast<float>(i) / static_cast<float>(tips);
        out.push_back(centre + FromAngle(a) * (i % 2 == 0 ? outer : inner));
    }
    return out;
}

std::vector<Vec2> Transformed(std::vector<Vec2> points, Vec2 pivot, float angle, float scale, Vec2 move) {
    // Turning and scaling happen about the pivot, and the move is added afterwards, so it is
    // neither turned nor scaled.
    for (Vec2& p : points) p = pivot + Rotated(p - pivot, angle) * scale + move;
    return points;
}

Sdf RoundedPolygon(Vec2 centre, float radius, int corners, float rotation, float round) {
    // The rounding is taken off the distance to the flat sides, not off the corner radius, so the
    // sides stay where the sharp polygon has them. A square of radius 10 with round 2 has sides at
    // 7.07 in both cases, while its corners draw in from 10 to 9.17. The rounding must stay below
    // that side distance.
    const float apothem = radius * std::cos(kPi / static_cast<float>(corners));
    const float inner = (apothem - round) / std::cos(kPi / static_cast<float>(corners));
    return Offset(Polygon(RegularPoints(centre, inner, corners, rotation)), round);
}

// Shrinking both radii first means that the rounded tips still end at the outer radius.
Sdf RoundedStar(Vec2 centre, float outer, float inner, int tips, float rotation, float round) {
    return Offset(Polygon(StarPoints(centre, outer - round, inner - round, tips, rotation)), round);
}

// Builds a disc with a bite taken out as one outline, then rounds its horns. The disc is shrunk
// and the cut enlarged by the same amount, so growing the result puts both arcs back in place. The
// two centres must differ, because the axis is divided by their distance.
Sdf Crescent(Vec2 centre, float radius, Vec2 cutCentre, float cutRadius, float round) {
    const float ra = radius - round, rb = cutRadius + round;
    const Vec2 axis = cutCentre - centre;
    const float d = Length(axis);
    const Vec2 u = axis / d;
    // Distance from the centre to the line through the two crossing points, and from it half the
    // angle they span. With both radii and the distance at 10, a is 5 and alpha is 60 degrees. The
    // clamp keeps acos defined when the circles do not cross.
    const float a = (ra * ra - rb * rb + d * d) / (2.0f * d);
    const float alpha = std::acos(std::clamp(a / ra, -1.0f, 1.0f));
    const float axisAngle = AngleOf(u);
    std::vector<Vec2> pts;
    const int steps = 72;
    // The outer arc, away from the cut.
    for (int i = 0; i <= steps; ++i) {
        // Runs from one crossing point around the far side to the other, 240 degrees in that
        // example.
        const float t = axisAngle + alpha + (2.0f * kPi - 2.0f * alpha) * static_cast<float>(i) / steps;
        pts.push_back(centre + FromAngle(t) * ra);
    }
    // The cut's arc back inside the disc, from the last point to the first.
    const float s = AngleOf(pts.back() - cutCentre), e = AngleOf(pts.front() - cutCentre);
    float delta = WrapAngle(e - s);
    // Two arcs join the same end points. The wanted one bulges toward the disc's centre, so if the
    // middle of the short way faces elsewhere, the sweep goes the other way round.
    if (Dot(FromAngle(s + delta * 0.5f), -u) < 0.0f) delta += delta > 0.0f ? -2.0f * kPi : 2.0f * kPi;
    // Both end points are already in the list from the outer arc and are left out here.
    for (int i = 1; i < steps; ++i)
        pts.push_back(cutCentre + FromAngle(s + delta * static_cast<float>(i) / steps) * rb);
    return Offset(Polygon(std::move(pts)), round);
}

Sdf Heart(Vec2 centre, float size, float round) {
    // Two lobes and the lines that touch them from the tip, all shrunk by `round` and then grown
    // back, which rounds the tip. Unit frame: 1.92 wide, 1.70 tall, centred.
    const float k = size / 1.92f, r = round / k;
    // Must stay positive, so the rounding has to be less than half of k.
    const float lobe = 0.50f - r;
    const Vec2 tip{0.0f, 0.92f - r * 1.6f};
    std::vector<Vec2> touch;
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 c{0.46f * side, -0.28f};
        const Vec2 toC = c - tip;
        // The lobe's centre, the tip and the touching point form a right triangle: the sine of the
        // angle at the tip is lobe / d, and reach is the length of the tangent.
        const float d = Length(toC), a = std::asin(lobe / d), reach = std::sqrt(d * d - lobe * lobe);
        const Vec2 p1 = tip + Rotated(toC / d, a) * reach, p2 = tip + Rotated(toC / d, -a) * reach;
        // Each lobe has two tangents from the tip; the one farther from the middle is the heart's
        // side.
        touch.push_back(side * p1.x > side * p2.x ? p1 : p2);
    }
    const Sdf unit = Union({Circle({-0.46f, -0.28f}, lobe), Circle({0.46f, -0.28f}, lobe),
                            Polygon({tip, touch[1], {0.46f, -0.28f}, {-0.46f, -0.28f}, touch[0]})});
    // The frame runs from -0.78 at the top of the lobes to 0.92 at the tip, so its middle lies
    // 0.07 below the origin.
    const Vec2 mid{0.0f, (0.92f - 0.78f) * 0.5f};
    // The point goes into the unit frame, and the distance is multiplied by k on the way back so
    // that it is in pixels again.
    return [=](Vec2 p) { return (unit((p - centre) / k + mid) - r) * k; };
}

Sdf Gear(Vec2 centre, float outer, float root, int teeth, float holeRadius, float round) {
    const float period = 2.0f * kPi / static_cast<float>(teeth);
    // Half widths of a tooth as parts of the period, wider at the root than at the top. With eight
    // teeth the period is 45 degrees, and a tooth spans 24.3 degrees at its foot and 14.4 at its
    // head.
    const float base = period * 0.27f, top = period * 0.16f;
    const float ro = outer - round, rr = root - round;
    std::vector<Vec2> pts;
    for (int i = 0; i < teeth; ++i) {
        const float mid = -kPi * 0.5f + period * static_cast<float>(i);
        pts.push_back(centre + FromAngle(mid - base) * rr);
        pts.push_back(centre + FromAngle(mid - top) * ro);
        pts.push_back(centre + FromAngle(mid + top) * ro);
        pts.push_back(centre + FromAngle(mid + base) * rr);
        // Extra points between the teeth follow the root circle, where a single straight edge
        // would cut inside it.
        const int rootSteps = 4;
        for (int k = 1; k < rootSteps; ++k) {
            const float t = mid + base + (period - 2.0f * base) * static_cast<float>(k) / rootSteps;
            pts.push_back(centre + FromAngle(t) * rr);
        }
    }
    Sdf gear = Offset(Polygon(std::move(pts)), round);
    // Cut after the growing, which would otherwise make the hole smaller by the rounding. Zero
    // leaves the gear solid.
    if (holeRadius > 0.0f) gear = Subtract(gear, Circle(centre, holeRadius));
    return gear;
}

// The operands are copied into the result, so temporaries may be passed. Where shapes overlap, the
// depth comes out too small; Cached can mend that.
Sdf Union(const Sdf& a, const Sdf& b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

// An empty list gives the largest float, a shape with nothing inside.
Sdf Union(std::vector<Sdf> shapes) {
    auto list = std::make_shared<const std::vector<Sdf>>(std::move(shapes));
    return [list](Vec2 p) {
        float best = std::numeric_limits<float>::max();
        for (const Sdf& s : *list) best = std::min(best, s(p));
        return best;
    };
}

// Blends within a band of k, which must be above zero, and equals the plain minimum where the
// distances differ by k or more. Where they are equal the result drops by k / 4: two distances of
// 1 with k = 4 give 0, so the joint fills out.
Sdf SmoothUnion(const Sdf& a, const Sdf& b, float k) {
    return [=](Vec2 p) {
        const float da = a(p), db = b(p);
        const float h = Clamp01(0.5f + 0.5f * (db - da) / k);
        return Lerp(db, da, h) - k * h * (1.0f - h);
    };
}

Sdf Intersect(const Sdf& a, const Sdf& b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

// Negating a distance swaps inside and outside, which makes this an intersection with everything
// but the cut.
Sdf Subtract(const Sdf& from, const Sdf& cut) {
    return [=](Vec2 p) { return std::max(from(p), -cut(p)); };
}

// Moves the outline outward for positive values and inward for negative ones; outer corners become
// round when grown.
Sdf Offset(const Sdf& shape, float grow) {
    return [=](Vec2 p) { return shape(p) - grow; };
}

Sdf Translate(const Sdf& shape, Vec2 move) {
    return [=](Vec2 p) { return shape(p - move); };
}

// Shapes cannot be moved themselves, so the query point is turned the opposite way, as Translate
// also does with its shift.
Sdf Rotate(const Sdf& shape, Vec2 pivot, float angle) {
    return [=](Vec2 p) { return shape(pivot + Rotated(p - pivot, -angle)); };
}

// The result is multiplied by the factor to stay in pixels, which the one-pixel edge ramp depends
// on. The factor must be positive.
Sdf ScaleAbout(const Sdf& shape, Vec2 pivot, float factor) {
    return [=](Vec2 p) { return shape(pivot + (p - pivot) / factor) * factor; };
}

// A line of twice halfWidth centred on the outline, half of it outside the shape.
Sdf Edge(const Sdf& shape, float halfWidth) {
    return [=](Vec2 p) { return std::abs(shape(p)) - halfWidth; };
}

namespace {

// Squared distance transform of one line (Felzenszwalb and Huttenlocher's lower envelope).
void DistanceLine(const float* f, int n, float* out, std::vector<int>& v, std::vector<float>& z) {
    // Each sample stands for a parabola raised by its value. v lists those that form the lowest
    // curve, and v[i] is lowest between z[i] and z[i + 1]. The buffers come from the caller so
    // that they are reused from line to line.
    v.assign(static_cast<size_t>(n), 0);
    z.assign(static_cast<size_t>(n) + 1, 0.0f);
    // Position where the parabolas of two different samples cross.
    const auto meet = [&](int q, int p) {
        return ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * (q - p));
    };
    size_t k = 0;
    // The far left limit also stops the removal loop below, since no crossing lies under it.
    z[0] = -1e30f, z[1] = 1e30f;
    for (int q = 1; q < n; ++q) {
        // While the new parabola crosses before the last one's stretch begins, that last one is
        // nowhere lowest and is dropped.
        float s = meet(q, v[k]);
        while (s <= z[k]) s = meet(q, v[--k]);
        ++k;
        v[k] = q, z[k] = s, z[k + 1] = 1e30f;
    }
    // Positions grow along with the stretches, so k only moves forward and the pass stays linear.
    // Inputs of 0, far, far, 0 come out as 0, 1, 1, 0.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const int p = v[k];
        out[q] = static_cast<float>((q - p) * (q - p)) + f[p];
    }
}

// Squared distance from each grid point to the nearest point where `target` is true.
std::vector<float> DistanceTransform(const std::vector<bool>& target, int w, int h) {
    // Large but finite: with infinity, the difference of two empty samples would not be a number.
    // Grids without a target keep values near this, which Cached tests for.
    constexpr float kFar = 1e12f;
    std::vector<float> d(static_cast<size_t>(w) * h), line(static_cast<size_t>(std::max(w, h))), out(line.size());
    std::vector<int> v;
    std::vector<float> z;
    for (size_t i = 0; i < d.size(); ++i) d[i] = target[i] ? 0.0f : kFar;
    // Columns first, then rows over their results. This works because a squared distance is the
    // sum of its x and y parts.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) line[static_cast<size_t>(y)] = d[static_cast<size_t>(y) * w + x];
        DistanceLine(line.data(), h, out.data(), v, z);
        for (int y = 0; y < h; ++y) d[static_cast<size_t>(y) * w + x] = out[static_cast<size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        DistanceLine(&d[static_cast<size_t>(y) * w], w, out.data(), v, z);
        // The line is read while its result is being made, so it cannot be written in place.
        std::copy_n(out.data(), w, &d[static_cast<size_t>(y) * w]);
    }
    return d;
}

}  // namespace

// Samples a shape once at pixel centres and answers later queries from the grid. The margin holds
// distances outside the picture, which shadows and shapes that overhang the border can use.
Sdf Cached(const Sdf& shape, int width, int height) {
    constexpr int kMargin = 24;
    const int w = width + 2 * kMargin, h = height + 2 * kMargin;
    auto grid = std::make_shared<std::vector<float>>(static_cast<size_t>(w) * h);
    std::vector<bool> inside(grid->size()), outside(grid->size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            (*grid)[i] = shape(Centre(x - kMargin, y - kMargin));
            // A distance of exactly zero counts as outside.
            inside[i] = (*grid)[i] < 0.0f;
            outside[i] = !inside[i];
        }
    }
    // Unions and cuts give too small a distance where parts meet; a distance transform of the
    // sampled inside and outside finds those places and mends them. Exact shapes keep their
    // smooth distances (the transform is only trusted where it differs by over a pixel).
    const std::vector<float> toOutside = DistanceTransform(outside, w, h);
    const std::vector<float> toInside = DistanceTransform(inside, w, h);
    for (size_t i = 0; i < grid->size(); ++i) {
        float& d = (*grid)[i];
        if (toOutside[i] > 1e11f || toInside[i] > 1e11f) continue;  // nothing of the other kind
        if (inside[i]) {
            // The outline lies about halfway between an inside and an outside sample, so half a
            // step is taken off: an outside sample 10 steps away means a depth of 9.5.
            const float depth = std::sqrt(toOutside[i]) - 0.5f;
            // Stored depths are negative. Only a depth that is more than a pixel too shallow is
            // replaced.
            if (depth - (-d) > 1.0f) d = -depth;
        } else {
            const float gap = std::sqrt(toInside[i]) - 0.5f;
            if (gap - d > 1.0f) d = gap;
        }
    }
    return [grid, w, h](Vec2 p) {
        // Reverses the sampling position: the centre of pixel 0 is grid column 24.
        const float gx = p.x - 0.5f + kMargin, gy = p.y - 0.5f + kMargin;
        const float cx = std::clamp(gx, 0.0f, static_cast<float>(w - 1));
        const float cy = std::clamp(gy, 0.0f, static_cast<float>(h - 1));
        // Stops one short of the last column and row, because the blend also reads the next one.
        const int x0 = std::min(static_cast<int>(cx), w - 2), y0 = std::min(static_cast<int>(cy), h - 2);
        const float fx = cx - static_cast<float>(x0), fy = cy - static_cast<float>(y0);
        const auto at = [&](int x, int y) { return (*grid)[static_cast<size_t>(y) * w + x]; };
        const float top = Lerp(at(x0, y0), at(x0 + 1, y0), fx);
        const float bottom = Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
        // Beyond the grid, the way back to its border is added, so the distance keeps growing
        // instead of staying flat.
        return Lerp(top, bottom, fy) + Length({gx - cx, gy - cy});
    };
}

// Compares the distance on both sides of the point in x and y, which points outward, toward
// growing distance. Where the differences cancel, as in the middle of a circle, the result is the
// zero vector.
Vec2 NormalAt(const Sdf& shape, Vec2 p) {
    constexpr float e = 0.75f;
    return Normalize({shape(p + Vec2{e, 0}) - shape(p - Vec2{e, 0}), shape(p + Vec2{0, e}) - shape(p - Vec2{0, e})});
}

// Counts pixels whose centre is inside. The right and bottom limits lie one past the last pixel,
// so pixel (3, 5) alone gives 3, 5, 4, 6.
Bounds BoundsOf(const Sdf& shape, int width, int height) {
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (shape(Centre(x, y)) >= 0.0f) continue;
            b.x0 = std::min(b.x0, static_cast<float>(x));
            b.y0 = std::min(b.y0, static_cast<float>(y));
            b.x1 = std::max(b.x1, static_cast<float>(x + 1));
            b.y1 = std::max(b.y1, static_cast<float>(y + 1));
        }
    }
    // The limits start out crossed and stay so if no pixel was inside.
    if (b.x0 > b.x1) return {0, 0, 0, 0};
    return b;
}

}  // namespace artgen
