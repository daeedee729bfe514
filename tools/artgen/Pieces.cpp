// The punched pieces: glossy tokens, progress back / fill pictures, and projected shadows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "Pictures.h"
#include "Styles.h"

namespace artgen {

namespace {

// A shape drawn in a unit frame (about -1..1) placed on the canvas.
Sdf Placed(const Sdf& unit, Vec2 centre, float radius) {
    // The point is brought into the unit frame and the distance scaled back, so the result stays
    // in pixels and pixel offsets, outlines and the one-pixel edge ramp still fit. With radius 92,
    // a point 46 pixels right of the centre becomes 0.5; in a circle of 0.92 that gives -0.42, or
    // about -38.6 pixels. The captures are copies, so the returned shape may outlive the
    // arguments.
    return [=](Vec2 p) { return unit((p - centre) / radius) * radius; };
}

Sdf HeartUnit(Vec2 centre, float size, float angle) { return Rotate(Heart(centre, size, size * 0.05f), centre, angle); }

// PaintDetails repeats these corners for the facets, so both places must change together.
std::vector<Vec2> DiamondPoints() {
    return {{-0.46f, -0.74f}, {0.46f, -0.74f}, {0.98f, -0.24f}, {0.0f, 0.96f}, {-0.98f, -0.24f}};
}

// Not one of the flower's parts: PaintDetails paints it over the finished petals, and it lies
// wholly inside them, so the silhouette doesn't need it.
Sdf FlowerCentreUnit() { return Circle({0, 0}, 0.40f); }

// The parts a piece is drawn from, in a unit frame (about -1..1), back to front. Most pieces
// are one part; the clover's leaves and stem are painted one by one so their edges show.
std::vector<Sdf> UnitParts(const std::string& name) {
    if (name == "Circle") return {Circle({0, 0}, 0.92f)};
    if (name == "Square") return {Box({0, 0}, {0.80f, 0.80f}, 0.22f)};
    // The small shifts of whole shapes here, such as 0.06 down, don't move the finished piece,
    // since Unit measures the middle of the bounds and the placing code takes it off again.
    if (name == "Star") return {RoundedStar({0, 0.06f}, 1.04f, 0.50f, 5, 0.0f, 0.14f)};
    if (name == "Heart") return {HeartUnit({0, 0.03f}, 1.90f, 0.0f)};
    if (name == "Gear") return {Gear({0, 0}, 1.0f, 0.78f, 8, 0.30f, 0.07f)};
    if (name == "Moon") return {Rotate(Crescent({0, 0}, 0.96f, {0.52f, -0.34f}, 0.68f, 0.10f), {0, 0}, 0.12f)};
    if (name == "Triangle") return {RoundedPolygon({0, 0.16f}, 1.10f, 3, 0.0f, 0.18f)};
    if (name == "Hexagon") return {RoundedPolygon({0, 0}, 0.96f, 6, kPi / 6.0f, 0.12f)};
    if (name == "Flower") {
        // The middle disc closes the gap that the five petals would leave around the origin.
        std::vector<Sdf> parts{Circle({0, 0}, 0.50f)};
        // The petals stand 72 degrees apart. With y pointing down, -90 degrees puts the first one
        // straight up, and each reaches 0.52 + 0.44 = 0.96 from the middle.
        for (int i = 0; i < 5; ++i)
            parts.push_back(Circle(FromAngle(-kPi * 0.5f + 2.0f * kPi * i / 5.0f) * 0.52f, 0.44f));
        // Joined into one part, so the petals get a common outline and no lines between them.
        return {Union(std::move(parts))};
    }
    // Shrinking to 0.95 and growing by 0.05 rounds the corners and nearly keeps the size: the side
    // corners at 0.98 go to 0.931 and end near 0.981.
    if (name == "Diamond") return {Offset(Polygon(Transformed(DiamondPoints(), {0, 0}, 0.0f, 0.95f, {})), 0.05f)};
    if (name == "Bolt") {
        std::vector<Vec2> pts{{0.08f, -1.0f}, {0.64f, -1.0f},  {0.24f, -0.20f}, {0.66f, -0.20f},
                              {-0.34f, 1.0f}, {-0.06f, 0.14f}, {-0.56f, 0.14f}};
        return {Offset(Polygon(Transformed(pts, {0, 0}, 0.0f, 0.93f, {})), 0.06f)};
    }
    if (name == "Sun") return {Union({RoundedStar({0, 0}, 1.0f, 0.66f, 10, 0.0f, 0.07f), Circle({0, 0}, 0.64f)})};
    if (name == "Clover") {
        // The stem, and a cross under the leaves that closes the slits between them.
        const Vec2 m{0, -0.03f};
        // This part must stay first: the leaves have to cover it, and PaintPieceToken gives the
        // part at index 0 a darker tone.
        std::vector<Sdf> parts{Union({Polyline({{0.0f, 0.15f}, {0.06f, 0.62f}, {0.24f, 0.98f}}, 0.10f),
                                      Circle(m, 0.22f), Capsule(m - Vec2{0.34f, 0}, m + Vec2{0.34f, 0}, 0.07f),
                                      Capsule(m - Vec2{0, 0.34f}, m + Vec2{0, 0.34f}, 0.07f)})};
        for (int i = 0; i < 4; ++i) {
            // Each leaf is a heart whose tip points at the middle.
            const float angle = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
            // The same angle moves the leaf around the middle and turns the heart, which keeps its
            // tip pointing inward. At 45 degrees the offset (0, -0.46) becomes about (0.33,
            // -0.33), the upper right leaf. The added -0.03 follows the cross's centre.
            parts.push_back(HeartUnit(Rotated({0, -0.46f}, angle) + Vec2{0, -0.03f}, 1.0f, angle));
        }
        return parts;
    }
    // An unknown name is no error; it is drawn as a plain disc.
    return {Circle({0, 0}, 0.9f)};
}

// Shifts a unit shape so that its bounds are centred on the origin.
Vec2 UnitCentre(const Sdf& unit) {
    // One unit is 260 * 0.4 = 104 pixels here, so the grid covers -1.25 to 1.25 in both
    // directions. A shape reaching further would be measured only in part and end up off centre.
    constexpr int kGrid = 260;
    const Sdf onGrid = [&](Vec2 p) { return unit((p - Vec2{kGrid * 0.5f, kGrid * 0.5f}) / (kGrid * 0.4f)); };
    return (BoundsOf(onGrid, kGrid, kGrid).centre() - Vec2{kGrid * 0.5f, kGrid * 0.5f}) / (kGrid * 0.4f);
}

struct UnitPiece {
    Sdf silhouette;
    std::vector<Sdf> parts;
    Vec2 centre;  // middle of the bounds in the unit frame
};

// Builds a piece on first use and keeps it for the rest of the run. References handed out stay
// valid because std::map doesn't move its elements when others are added. The map has no lock, so
// two threads must not call this at once.
const UnitPiece& Unit(const std::string& name) {
    static std::map<std::string, UnitPiece> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::vector<Sdf> parts = UnitParts(name);
        // The union must be made before the parts are moved into the cache entry below.
        Sdf silhouette = parts.size() == 1 ? parts.front() : Union(parts);
        const Vec2 centre = UnitCentre(silhouette);
        it = cache.emplace(name, UnitPiece{silhouette, std::move(parts), centre}).first;
    }
    return it->second;
}

Color GreyBack() { return Hex(0xC4CAD3); }
Color GreyEdge() { return Hex(0x7C8494); }

// The details a token has beyond its silhouette.
void PaintDetails(Image& img, const std::string& name, Color color, Vec2 c, float r) {
    const int w = img.width(), h = img.height();
    // A 256 pixel token has a radius of 92.16, so there the factor is almost 1.
    const float px = r / 92.0f;  // line widths are tuned at a radius of 92 pixels
    if (name == "Flower") {
        GlossyLook look;
        look.outline = 5.0f * px, look.shadow = false, look.bevel = 8.0f * px, look.glossInset = 5.0f * px;
        look.specular = 0.0f, look.gloss = 0.45f;
        GlossyBody(img, Cached(Placed(FlowerCentreUnit(), c, r), w, h), Hex(0xFFD23A), look);
    } else if (name == "Moon") {
        const Color crater = Darker(color, 0.16f);
        // Positions and sizes are in the unit frame, so `c` has to be where the unit origin lands,
        // not the middle of the piece.
        const std::pair<Vec2, float> craters[] = {
            {{-0.52f, 0.02f}, 0.13f}, {{-0.22f, 0.48f}, 0.09f}, {{-0.58f, 0.38f}, 0.06f}};
        for (const auto& [at, size] : craters) {
            const Sdf s = Placed(Circle(at, size), c, r);
            img.Fill(s, Solid(crater));
            // Taking away the same circle shifted up and left leaves a thin crescent at the lower
            // right, the crater wall that faces the light.
            img.Fill(Subtract(s, Placed(Circle(at + Vec2{-0.03f, -0.035f}, size), c, r)), Solid({1, 1, 1, 1}), 0.35f);
        }
    } else if (name == "Diamond") {
        // Facets: a crown under the table and a pavilion down to the point.
        const auto place = [&](Vec2 u) { return c + u * 0.95f * r; };
        const Vec2 t0 = place({-0.46f, -0.74f}), t1 = place({0.46f, -0.74f});
        const Vec2 g0 = place({-0.98f, -0.24f}), g1 = place({-0.42f, -0.24f}), g2 = place({0.42f, -0.24f}),
                   g3 = place({0.98f, -0.24f});
        const Vec2 tip = place({0.0f, 0.96f});
        // Pulling the edge in by 2 pixels keeps facets and lines off the outline, and every fill
        // below is cut to it.
        const Sdf inside = Offset(Cached(Placed(Unit(name).silhouette, c, r), w, h), -2.0f * px);
        // The light comes from the top left, so the left facets are whitened and the right ones
        // darkened. The panels between them keep the body's own shading.
        img.Fill(Intersect(inside, Polygon({t0, g1, g0})), Solid({1, 1, 1, 1}), 0.30f);
        img.Fill(Intersect(inside, Polygon({t1, g3, g2})), Solid(Darker(color, 0.5f)), 0.18f);
        img.Fill(Intersect(inside, Polygon({g0, g1, tip})), Solid({1, 1, 1, 1}), 0.16f);
        img.Fill(Intersect(inside, Polygon({g2, g3, tip})), Solid(Darker(color, 0.5f)), 0.22f);
        const Color line = Lighter(color, 0.55f);
        const float lw = 1.6f * px;
        // The lines come after the facets so that they cover the seams between them.
        img.Fill(Intersect(inside, Polyline({g0, g3}, lw)), Solid(line), 0.8f);
        img.Fill(Intersect(inside, Polyline({t0, g1, tip, g2, t1}, lw)), Solid(line), 0.8f);
    } else if (name == "Gear") {
        const Sdf ring = Placed(Ring({0, 0}, 0.30f + 0.10f, 0.035f), c, r);
        img.Fill(ring, Solid(Darker(color, 0.25f)), 0.55f);
    }
}

Image PaintToken(const std::string& name, Color color, int size) {
    Image img(size, size);
    // The centre sits a little above the middle, which leaves room for the shadow falling
    // downward. PaintBack and both fills use the same centre and radius, so the four pictures line
    // up when stacked.
    PaintPieceToken(img, name, color, {size * 0.5f, size * 0.485f}, size * 0.36f);
    return img;
}

Image PaintBack(const std::string& name, int size) {
    Image img(size, size);
    const float r = size * 0.36f;
    const Sdf s = Cached(PieceShape(name, {size * 0.5f, size * 0.485f}, r), size, size);
    FlatBody(img, s, GreyBack(), GreyEdge(), 7.0f * r / 92.0f);
    return img;
}

Image PaintFillA(const std::string& name, Color color, int size) {
    Image img(size, size);
    const float r = size * 0.36f;
    const Sdf s = Cached(PieceShape(name, {size * 0.5f, size * 0.485f}, r), size, size);
    FlatBody(img, s, color, OutlineFor(color), 7.0f * r / 92.0f);
    return img;
}

Image PaintFillB(const std::string& name, Color color, int size) {
    Image img(size, size);
    const float r = size * 0.36f, px = r / 92.0f;
    const Sdf s = Cached(PieceShape(name, {size * 0.5f, size * 0.485f}, r), size, size);
    // Painted from the back forward: glow, golden rim, the rim's dark edge, then the body. The
    // body covers the rim's middle and leaves a golden band 8 pixels wide at the tuned radius.
    Glow(img, Offset(s, 12.0f * px), static_cast<int>(6.0f * px), Hex(0xFFC83A), 0.95f);
    const Sdf rim = Offset(s, 8.0f * px);
    img.Fill(rim, Linear({0, size * 0.12f}, {0, size * 0.88f},
                         {{0.0f, Hex(0xFFF3A6)}, {0.5f, Hex(0xFFD23F)}, {1.0f, Hex(0xF29A0C)}}));
    img.Fill(Edge(Offset(s, 8.0f * px), 0.9f * px), Solid(Hex(0xB86A00)), 0.8f);
    img.Fill(s, Solid(Lighter(color, 0.06f)));
    // A pale line just inside the body's edge sets it off from the rim.
    img.Fill(Edge(Offset(s, -2.0f * px), 1.3f * px), Solid(Hex(0xFFF5C0)), 0.65f);
    return img;
}

Image PaintShadow(const std::string& name, int size) {
    Image img(size, size);
    const Sdf s = PieceShape(name, {size * 0.5f, size * 0.5f}, size * 0.35f);
    Mask m = Mask::Of(size, size, Offset(s, -1.0f));
    // A 128 pixel picture gets a blur of 4; the lower bound of 2 keeps the edge soft at small
    // sizes.
    m.Blur(std::max(2, size / 32));
    img.FillMask(m, Solid(Hex(0x1B1522)), 0.72f);
    return img;
}

}  // namespace

const std::vector<PieceKind>& PieceKinds() {
    // The file is read once, on the first call. Any problem reported through `fail` ends the
    // program, so a caller never gets a partial list from it.
    static const std::vector<PieceKind> kinds = [] {
        const char* file = STAMPSHOP_PRESS_HEADS;
        // The return type is there only so that `return fail(...)` compiles in the lambda below;
        // std::exit doesn't come back.
        auto fail = [file](const std::string& why) -> std::vector<PieceKind> {
            std::fprintf(stderr, "artgen: %s: %s\n", file, why.c_str());
            std::exit(1);
        };
        std::ifstream in(file);
        if (!in) return fail("cannot be read");
        // With exceptions turned off, a syntax error gives a discarded value, which the next check
        // catches.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("looks") || !doc["looks"].is_array()) return fail("no list of looks");
        std::vector<PieceKind> out;
        for (const nlohmann::json& row : doc["looks"]) {
            // A missing colour becomes an empty string, which then fails the length check.
            const std::string colour = row.value("colour", "");
            if (!row.contains("name") || !row.contains("shape") || colour.size() != 7 || colour[0] != '#')
                return fail("a look without a name, a shape or a colour #RRGGBB: " + row.dump());
            out.push_back({row["name"].get<std::string>(), row["shape"].get<std::string>(),
                           static_cast<uint32_t>(std::stoul(colour.substr(1), nullptr, 16))});
        }
        return out;
    }();
    return kinds;
}

Sdf PieceShape(const std::string& name, Vec2 centre, float radius) {
    const UnitPiece& u = Unit(name);
    // Moves the unit origin so that the middle of the bounds lands on `centre`. If that middle is
    // at (0, 0.1) and the radius is 92, the origin goes 9.2 pixels higher.
    return Placed(u.silhouette, centre - u.centre * radius, radius);
}

void PaintPieceToken(Image& img, const std::string& name, Color color, Vec2 centre, float radius) {
    const float px = radius / 92.0f;
    GlossyLook look;
    look.outline = 7.0f * px, look.bevel = 15.0f * px, look.glossInset = 9.0f * px;
    // Adding 0.5 before the cast rounds the blur to the nearest whole pixel.
    look.shadowOffset = {3.0f * px, 7.0f * px}, look.shadowBlur = static_cast<int>(5.0f * px + 0.5f);
    const int w = img.width(), h = img.height();
    const UnitPiece& u = Unit(name);
    const Vec2 origin = centre - u.centre * radius;
    if (u.parts.size() == 1) {
        GlossyBody(img, Cached(Placed(u.silhouette, origin, radius), w, h), color, look);
    } else {
        // One shadow and outline around all parts, then each part with a thin line of its own.
        const Sdf outer = Cached(Offset(Placed(u.silhouette, origin, radius), look.outline), w, h);
        // `outer` already includes the outline's width, so the shadow belongs to the outlined
        // piece and has to be painted before it.
        DropShadow(img, outer, look.shadowOffset, look.shadowBlur, look.shadowOpacity);
        img.Fill(outer, Solid(OutlineFor(color)));
        GlossyLook part = look;
        // Shadows are off for the single parts, as each would otherwise fall on the parts beneath
        // it.
        part.shadow = false, part.outline = 2.5f * px, part.bevel = 11.0f * px, part.glossInset = 6.0f * px;
        part.outlineColor = OutlineFor(color), part.specular = 0.0f;
        // Later parts cover earlier ones, so the order in UnitParts decides which leaf overlaps
        // which.
        for (size_t i = 0; i < u.parts.size(); ++i) {
            const Color tone = i == 0 ? Darker(color, 0.12f) : color;
            GlossyBody(img, Cached(Placed(u.parts[i], origin, radius), w, h), tone, part);
        }
    }
    // Details are given in unit coordinates, so they need the shifted origin; passing `centre`
    // would displace them by the piece's own offset.
    PaintDetails(img, name, color, origin, radius);
}

void AddPiecePictures(std::vector<Picture>& out) {
    for (const PieceKind& kind : PieceKinds()) {
        const std::string n = kind.name;  // the files' names
        const std::string shape = kind.shape;
        const Color c = Hex(kind.color);
        // The paint functions capture by copy because they are stored in `out` and outlive this
        // loop's variables.
        out.push_back({"JinDu/" + n + ".png", 256, 256, "the " + n + " piece as a glossy token", false,
                       [shape, c] { return PaintToken(shape, c, 256); }});
        out.push_back({"JinDu/" + n + "_Back.png", 256, 256, "flat grey " + n + " silhouette (progress background)",
                       false, [shape] { return PaintBack(shape, 256); }});
        out.push_back({"JinDu/" + n + "_FillA.png", 256, 256, "flat coloured " + n + " (progress fill below full)",
                       false, [shape, c] { return PaintFillA(shape, c, 256); }});
        out.push_back({"JinDu/" + n + "_FillB.png", 256, 256, "coloured " + n + " with a golden glow rim (full)", false,
                       [shape, c] { return PaintFillB(shape, c, 256); }});
        out.push_back({"TouYing/" + n + "_Shadow.png", 128, 128, "soft dark " + n + " shadow cast by the press", false,
                       [shape] { return PaintShadow(shape, 128); }});
    }
}

}  // namespace artgen
