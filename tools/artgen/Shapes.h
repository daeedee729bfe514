// Signed-distance shapes for the picture generator: primitives, outlines of point lists, and the
// set operations between them. Distances are in the caller's units (pixels), negative inside.
//
// Notes: primitives and polygons give exact distances; unions and cuts are exact outside and
// close inside, which is all an outline (Offset) or an anti-aliased edge needs. Round a
// polygon's corners by building it smaller and growing it with Offset.
// Cached() samples a shape once on the pixel grid (and mends the inside distances of unions),
// so costly shapes are cheap to reuse and their outlines and bevels follow the true silhouette.
#pragma once

#include <vector>

#include "Raster.h"

namespace artgen {

Sdf Circle(Vec2 centre, float radius);
Sdf Ellipse(Vec2 centre, Vec2 radii);
// Rounded rectangle from its centre and half size; `radius` rounds the corners.
Sdf Box(Vec2 centre, Vec2 half, float radius = 0.0f);
// Rectangle from its corners (x0, y0) - (x1, y1).
Sdf Rect(float x0, float y0, float x1, float y1, float radius = 0.0f);
// A stroke between two points with round ends (a capsule).
Sdf Capsule(Vec2 a, Vec2 b, float halfWidth);
Sdf Ring(Vec2 centre, float radius, float halfWidth);
// Part of a ring around `midAngle` (radians, 0 = +x, clockwise on screen), round ends.
Sdf Arc(Vec2 centre, float radius, float midAngle, float halfAperture, float halfWidth);
Sdf Polygon(std::vector<Vec2> points);
// A stroke along the points with round joints and ends.
Sdf Polyline(std::vector<Vec2> points, float halfWidth);

// Point lists (screen coordinates, y down; rotation 0 puts a corner straight up).
std::vector<Vec2> RegularPoints(Vec2 centre, float radius, int corners, float rotation = 0.0f);
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int tips, float rotation = 0.0f);
std::vector<Vec2> Transformed(std::vector<Vec2> points, Vec2 pivot, float angle, float scale, Vec2 move);

// Regular polygon with rounded corners (corner radius `round`); its edges lie where the sharp
// polygon's would.
Sdf RoundedPolygon(Vec2 centre, float radius, int corners, float rotation, float round);
// Star with rounded tips; the tips reach `outer`.
Sdf RoundedStar(Vec2 centre, float outer, float inner, int tips, float rotation, float round);
// Crescent: a disc with a disc cut off, tips rounded by `round`.
Sdf Crescent(Vec2 centre, float radius, Vec2 cutCentre, float cutRadius, float round);
// A plump heart `size` wide (its bounds centred on `centre`), tip down, rounded by `round`.
Sdf Heart(Vec2 centre, float size, float round);
// Gear with trapezoid teeth and a round hole (holeRadius 0: none).
Sdf Gear(Vec2 centre, float outer, float root, int teeth, float holeRadius, float round);

Sdf Union(const Sdf& a, const Sdf& b);
Sdf Union(std::vector<Sdf> shapes);
Sdf SmoothUnion(const Sdf& a, const Sdf& b, float k);
Sdf Intersect(const Sdf& a, const Sdf& b);
Sdf Subtract(const Sdf& from, const Sdf& cut);
Sdf Offset(const Sdf& shape, float grow);  // negative grow shrinks
Sdf Translate(const Sdf& shape, Vec2 move);
Sdf Rotate(const Sdf& shape, Vec2 pivot, float angle);
Sdf ScaleAbout(const Sdf& shape, Vec2 pivot, float factor);
// A band of `halfWidth` along the shape's edge (an outline stroke of its own).
Sdf Edge(const Sdf& shape, float halfWidth);
// Samples the shape on a width x height pixel grid (with a margin); lookups interpolate. Where
// parts of a union meet, the inside distance is taken from a distance transform instead.
Sdf Cached(const Sdf& shape, int width, int height);

// Outward unit normal of the shape's edge nearest p (numeric gradient).
Vec2 NormalAt(const Sdf& shape, Vec2 p);

struct Bounds {
    float x0, y0, x1, y1;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    Vec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};
// The pixel bounds of the inside of a shape on a canvas.
Bounds BoundsOf(const Sdf& shape, int width, int height);

}  // namespace artgen
