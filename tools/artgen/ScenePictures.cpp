// Textures for the simple 3D models: road, walls, wood, metal, the boards the press punches, a
// shop window, sky, grass, minibus paint and the characters' faces. The material textures tile:
// every pattern repeats exactly across the 256-pixel tile.
#include <algorithm>

#include "Pictures.h"
#include "Styles.h"

namespace artgen {

namespace {

using PixelFn = std::function<Color(int, int)>;

// Calls the function with whole pixel indices and stores the result with Set, which replaces the
// pixel instead of blending it. Nothing is anti-aliased here, so a pattern with sharp shapes, such
// as the bricks, has to mix its own edges.
Image PerPixel(int w, int h, const PixelFn& fn) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Set(x, y, fn(x, y));
    return img;
}

// A signed strength, so that noise, grain and bevel terms can be added up first and applied in one
// go: 0.10 lightens by 0.10, -0.10 darkens by 0.10, and 0 leaves the choice to Lighter with no
// strength.
Color Shade(Color c, float k) { return k >= 0.0f ? Lighter(c, k) : Darker(c, -k); }

// Samples noise at the pixel's centre, the same half-pixel shift that Centre makes for shapes.
float Fx(int v) { return static_cast<float>(v) + 0.5f; }

Image Asphalt() {
    const Color base = Hex(0x3D4046);
    return PerPixel(256, 256, [&](int x, int y) {
        const float mottle = TileFbm(Fx(x), Fx(y), 256, 256, 6, 6, 4, 11) - 0.5f;
        // Small stones in 2x2 pixel clumps, a few lighter and a few darker.
        const float stone = HashNoise(x / 2, y / 2, 12);
        // The noise had 0.5 taken off, so the mottle both lightens and darkens around the base
        // colour. The stones then add a fixed step on top, and since 256 is even no 2x2 clump is
        // cut at the tile's edge.
        float k = mottle * 0.16f;
        if (stone > 0.90f)
            k += 0.10f;
        else if (stone < 0.07f)
            k -= 0.10f;
        return Shade(base, k);
    });
}

Image RoadLines() {
    Image img(256, 64);
    // One dash per tile with half a gap at each end, so the line repeats along x.
    const Sdf dash = Rect(48, 23, 208, 41, 3);
    // The paint keeps one colour and lets the wear noise change only the alpha, from 0.70 where
    // the noise is at most 0.25 up to 1.0 from 0.55 on, so the road shows through worn spots. The
    // dash is 160 pixels long, and the 48-pixel gaps at both ends join into 96 between repeats.
    img.Fill(dash, [](Vec2 p) {
        const float wear = TileFbm(p.x, p.y, 256, 64, 16, 4, 3, 21);
        return Color{0.96f, 0.95f, 0.90f, 0.70f + 0.30f * SmoothStep(0.25f, 0.55f, wear)};
    });
    return img;
}

// Works out for each pixel which brick cell it falls in, measures the distance to one shared brick
// shape in that cell's own coordinates, and mixes brick over mortar by that distance.
Image Brick() {
    const Color mortar = Hex(0xD3C5B2);
    const Color bricks[] = {Hex(0xC4573A), Hex(0xB44C34), Hex(0xCD6544), Hex(0xBA5A3E), Hex(0xA9472F)};
    // Centred in a 64x32 cell. The half sizes leave 2.5 pixels on each side, which makes joints of
    // 5 pixels between neighbours.
    const Sdf shape = Box({32, 16}, {29.5f, 13.5f}, 3.0f);
    return PerPixel(256, 256, [&](int x, int y) {
        const int row = y / 32;
        // Odd rows shift by half a brick and wrap. In row 1, x = 240 gives 272 % 256 = 16 and x =
        // 0 gives 32, both in column 0, so the brick cut by the right edge goes on at the left
        // with the same colour. The eight rows are an even number, which keeps the bond unbroken
        // from the bottom of one tile to the top of the next.
        const int sx = (x + (row % 2) * 32) % 256;
        const int col = sx / 64;
        const Vec2 local{Fx(sx - col * 64), Fx(y - row * 32)};
        const float grain = TileFbm(Fx(x), Fx(y), 256, 256, 16, 16, 3, 31) - 0.5f;
        const Color m = Shade(mortar, grain * 0.12f);
        const float d = shape(local);
        // A one-pixel ramp centred on the brick's outline: full half a pixel inside, none half a
        // pixel outside.
        const float cover = Clamp01(0.5f - d);
        if (cover <= 0.0f) return m;
        // The factor stays just under 5 so that a noise value of 1 still picks index 4, the last
        // colour.
        Color b = bricks[static_cast<int>(HashNoise(col, row, 32) * 4.99f)];
        b = Shade(b, grain * 0.22f + (HashNoise(x, y, 33) - 0.5f) * 0.05f);
        // The distance is negative inside, so -d is the depth. The band is 1 at the edge and fades
        // out 3.5 pixels in, which limits the relief to the rim.
        const float band = 1.0f - SmoothStep(0.0f, 3.5f, -d);
        // The outward normal against the light gives a positive value on the top and left sides
        // and a negative one on the others, and Shade turns that sign into a lit or a dark edge.
        b = Shade(b, band * Dot(NormalAt(shape, local), LightDirection()) * 0.25f);
        return Mix(m, b, cover);
    });
}

// Four planks, each 64 pixels high, with their own tint and one end joint at a random place. The
// early returns at the end set which line wins where they cross.
Image WoodPlanks() {
    const Color wood = Hex(0xE2B97E);
    return PerPixel(256, 256, [&](int x, int y) {
        const int plank = y / 64;
        const int seam = static_cast<int>(HashNoise(plank, 0, 41) * 256.0f);
        const int ly = y - plank * 64;
        Color c = Shade(wood, (HashNoise(plank, 1, 42) - 0.5f) * 0.14f);
        const float streak = TileFbm(Fx(x), Fx(y), 256, 256, 2, 40, 3, 43) - 0.5f;
        // The 24 waves over 256 pixels are a whole number, so the sine meets itself at the tile's
        // top and bottom. A fraction here would leave a visible seam. The noise term only bends
        // the lines.
        const float rings =
            std::sin((Fx(y) / 256.0f * 24.0f + TileFbm(Fx(x), Fx(y), 256, 256, 4, 4, 2, 44) * 3.0f) * 2.0f * kPi);
        // Only the upper half of each wave darkens, which leaves plain wood between the grain
        // lines.
        c = Shade(c, streak * 0.22f - std::max(0.0f, rings) * 0.07f);
        // The gap and the lit edge return at once, so the end joint never runs through rows 0 to 3
        // of a plank. The shaded lower edge only changes the colour, so the joint is still drawn
        // across it.
        if (ly < 2) return Darker(c, 0.45f);   // gap to the plank above
        if (ly < 4) return Lighter(c, 0.18f);  // lit upper edge
        if (ly > 61) c = Darker(c, 0.12f);     // shaded lower edge
        // The remainder of a negative number is negative in C++, so 256 is added before the second
        // remainder. With x = 10 and seam = 200, -190 becomes 66, and the joint may straddle the
        // tile's side edge.
        const int dx = ((x - seam) % 256 + 256) % 256;
        if (dx < 2) return Darker(c, 0.40f);  // end joint
        if (dx < 3) return Lighter(c, 0.12f);
        return c;
    });
}

// Used for the plain steel and as the ground of the tread plate; another seed gives another
// pattern.
Image BrushedMetal(Color base, uint32_t seed) {
    return PerPixel(256, 256, [=](int x, int y) {
        const float fine = TileFbm(Fx(x), Fx(y), 256, 256, 2, 96, 2, seed) - 0.5f;
        // The shifted seed keeps the broad patches from following the fine brushing.
        const float broad = TileFbm(Fx(x), Fx(y), 256, 256, 3, 3, 3, seed + 7) - 0.5f;
        return Shade(base, fine * 0.16f + broad * 0.08f);
    });
}

Image PlywoodBoard() {
    const Color wood = Hex(0xF1CD93);
    return PerPixel(256, 256, [&](int x, int y) {
        const float warp = TileFbm(Fx(x), Fx(y), 256, 256, 2, 3, 3, 51);
        // Ten whole waves per tile, for the same seamless repeat as in the planks, but wider apart
        // at 25.6 pixels each.
        const float rings = std::sin((Fx(y) / 256.0f * 10.0f + warp * 1.3f) * 2.0f * kPi);
        const float streak = TileFbm(Fx(x), Fx(y), 256, 256, 2, 48, 2, 52) - 0.5f;
        // Only the crest of the wave, above 0.86, becomes a dark line. Without the warp that is
        // about 4 of every 25.6 pixels.
        const float line = SmoothStep(0.86f, 0.99f, rings);
        return Shade(wood, streak * 0.12f - line * 0.09f + (rings < -0.6f ? 0.02f : 0.0f));
    });
}

// The lozenges are composited onto finished brushed metal, one after another, each with its shadow
// first.
Image TreadPlate() {
    const Image brushed = BrushedMetal(Hex(0xBAC3CD), 61);
    Image img = brushed;
    // Raised lozenges in a 32-pixel grid, turned alternately, lit from the top left.
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            // A lozenge reaches at most 13.6 pixels from its centre, inside the 16 of its cell, so
            // none is cut by the tile's border. With eight cells each way the alternate turning
            // also carries on into the next tile.
            const Vec2 c{cx * 32.0f + 16.0f, cy * 32.0f + 16.0f};
            const float angle = ((cx + cy) % 2 == 0) ? kPi / 4.0f : -kPi / 4.0f;
            const Sdf lozenge = Rotate(Capsule(c - Vec2{10, 0}, c + Vec2{10, 0}, 3.6f), c, angle);
            // The shadow has to come before the fill, or it would darken the lozenge itself.
            DropShadow(img, lozenge, {1.2f, 1.8f}, 1, 0.35f, Hex(0x2A313B));
            img.Fill(lozenge, Bevelled(lozenge, Solid(Hex(0xC7CFD8)), 3.0f, 0.55f));
        }
    }
    return img;
}

// A nearly even colour: the soft noise is weighted low, and only the few clumps above 0.985 turn
// into flecks.
Image PlasticBoard() {
    const Color plastic = Hex(0x2FBFE0);
    return PerPixel(256, 256, [&](int x, int y) {
        const float soft = TileFbm(Fx(x), Fx(y), 256, 256, 4, 4, 3, 71) - 0.5f;
        float k = soft * 0.08f;
        if (HashNoise(x / 2, y / 2, 72) > 0.985f) k += 0.12f;  // fine flecks in the moulding
        return Shade(plastic, k);
    });
}

// Painted from back to front in fixed coordinates: wall, frame, glass, shelf, pieces, reflections,
// sill, and the awning last. Moving a step changes what covers what.
Image ShopWindow() {
    constexpr int S = 256;
    Image img(S, S);
    img.FillAll(Linear({0, 0}, {0, S}, {{0.0f, Hex(0xF7E6C6)}, {1.0f, Hex(0xEFD8B0)}}));
    // Window frame, glass, shelf with a few of the workshop's pieces on show, sill.
    img.Fill(Rect(26, 96, 230, 242, 6), Solid(Hex(0x23575C)));
    // Leaves a darker rim of 4 pixels from the rectangle beneath.
    img.Fill(Rect(30, 100, 226, 238, 4), Solid(Hex(0x2F7378)));
    // Kept in a variable because it also clips the shelf and the reflections to the pane.
    const Sdf glass = Rect(40, 110, 216, 228, 2);
    img.Fill(glass, Linear({0, 110}, {0, 228}, {{0.0f, Hex(0x9FD8EE)}, {1.0f, Hex(0x5FAFCF)}}));
    img.Fill(Intersect(glass, Rect(40, 196, 216, 204)), Solid(Hex(0x9A6A3C)));
    // Centre height plus size comes to 195, 195, 196 and 193 for the four pieces, so they stand on
    // the shelf, whose top is at 196. Change the two numbers together.
    PaintPieceToken(img, "Circle", Hex(0xF0443A), {72, 180}, 15);
    PaintPieceToken(img, "Star", Hex(0xFFC21A), {118, 178}, 17);
    PaintPieceToken(img, "Heart", Hex(0xFF4F8B), {164, 181}, 15);
    PaintPieceToken(img, "Square", Hex(0x2E8BFF), {196, 182}, 11);
    // Slanted light bands at low opacity, drawn after the pieces so that these appear to be behind
    // the glass.
    for (const auto& [a, b] :
         {std::pair<Vec2, Vec2>{{70, 110}, {40, 150}}, {{110, 110}, {40, 190}}, {{190, 110}, {150, 228}}})
        img.Fill(Intersect(glass, Capsule(a, b, 7)), Solid({1, 1, 1, 1}), 0.22f);
    // The middle bar comes after the reflections, which would otherwise run across it.
    img.Fill(Rect(125, 110, 131, 228), Solid(Hex(0x2F7378)));
    img.Fill(Rect(16, 236, 240, 250, 3), Linear({0, 236}, {0, 250}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xC9B79A)}}));
    // The awning: red and white stripes with a scalloped hem, and its shadow on the wall.
    Mask shade = Mask::Of(S, S, Rect(-10, 0, S + 10, 90));
    // The shadow's edge at y = 90 lies just below the lowest scallop at 86, so its blurred border
    // still shows once the stripes have covered the rest.
    shade.Blur(6);
    img.FillMask(shade, Solid(Hex(0x5A3A24)), 0.35f);
    for (int i = 0; i < 8; ++i) {
        const float x0 = i * 32.0f, mid = x0 + 16.0f;
        // Eight stripes of 32 pixels fill the 256 exactly. The circle of radius 16 at y = 70 is as
        // wide as its stripe and ends it at 86, which is also where the gradient stops.
        const Sdf stripe = Union(Rect(x0, 0, x0 + 32, 70), Circle({mid, 70}, 16));
        const Color c = i % 2 == 0 ? Hex(0xE8473F) : Hex(0xFFF4E8);
        img.Fill(stripe, Linear({0, 0}, {0, 86}, {{0.0f, Lighter(c, 0.10f)}, {0.75f, c}, {1.0f, Darker(c, 0.16f)}}));
        // A darker line along each stripe's left side, clipped by the stripe so that it does not
        // stick out beside the scallop.
        img.Fill(Intersect(stripe, Rect(x0, 0, x0 + 3, 86)), Solid(Darker(c, 0.12f)), 0.7f);
    }
    img.Fill(Rect(0, 0, S, 10), Solid(Hex(0x8E2F2A)));
    img.Fill(Rect(0, 10, S, 13), Solid({0, 0, 0, 1}), 0.18f);
    return img;
}

// The colour depends on the height alone, so the narrow picture repeats sideways without a seam.
Image Sky() {
    return PerPixel(64, 256, [](int, int y) {
        return SampleStops({{0.0f, Hex(0x64BDF2)}, {0.55f, Hex(0xA9DCF8)}, {1.0f, Hex(0xE6F6FF)}}, Fx(y) / 256.0f);
    });
}

Image Grass() {
    const Color grass = Hex(0x5DB83E);
    return PerPixel(256, 256, [&](int x, int y) {
        const float patches = TileFbm(Fx(x), Fx(y), 256, 256, 4, 4, 3, 81) - 0.5f;
        const float blades = TileFbm(Fx(x), Fx(y), 256, 256, 48, 6, 2, 82) - 0.5f;
        // Dividing only y makes the bright tips one pixel wide and three high, like upright
        // blades.
        const float tips = HashNoise(x, y / 3, 83);
        float k = patches * 0.22f + blades * 0.30f;
        if (tips > 0.97f) k += 0.14f;
        return Shade(grass, k);
    });
}

// A vertical gradient with one bright band: k falls from about 0.05 at the top to -0.05 at the
// bottom, and the bell curve adds up to 0.22 near row 28. At t = 0.22 the sum is 0.248.
Image MinibusPaint(Color c) {
    return PerPixel(128, 128, [=](int, int y) {
        const float t = Fx(y) / 128.0f;
        float k = -t * 0.10f + 0.05f;
        k += 0.22f * std::exp(-std::pow((t - 0.22f) / 0.07f, 2.0f));  // the sheen of a bright sky
        return Shade(c, k);
    });
}

// ---- faces ----

struct FaceLook {
    // The hair colour, darkened, also paints the eyebrows and the moustache.
    Color skin, hair;
    int hairStyle;  // 0 straight fringe, 1 side part, 2 curls, 3 long with fringe, 4 cap
    bool openSmile, freckles, moustache;
};

// Paints an opaque square face in layers: skin, features, hair and, for style 4, the cap. The hair
// comes late because it has to cover the forehead and cast its shadow on it.
Image Face(const FaceLook& f) {
    constexpr int S = 128;
    Image img(S, S);
    img.FillAll(Solid(f.skin));
    // A soft shade toward the edges makes the flat square read as a rounded head.
    img.FillAll(Radial({64, 64}, 92,
                       {{0.0f, {0, 0, 0, 0}}, {0.72f, {0, 0, 0, 0}}, {1.0f, WithAlpha(Darker(f.skin, 0.35f), 0.8f)}}));
    const Color blush = Hex(0xFF7F8A);
    img.Fill(Ellipse({34, 84}, {11, 6}), Solid(blush), 0.35f);
    img.Fill(Ellipse({94, 84}, {11, 6}), Solid(blush), 0.35f);
    if (f.freckles)
        for (const Vec2 p : {Vec2{30, 78}, Vec2{36, 81}, Vec2{28, 84}, Vec2{98, 78}, Vec2{92, 81}, Vec2{100, 84}})
            img.Fill(Circle(p, 1.4f), Solid(Darker(f.skin, 0.35f)));
    const Color ink = Hex(0x2A1C24);
    // Both eyes carry their highlights on the same sides instead of mirrored, as one light from
    // the top left would give.
    for (float x : {44.0f, 84.0f}) {
        img.Fill(Ellipse({x, 68}, {6.5f, 9}), Solid(ink));
        img.Fill(Circle({x - 2, 64}, 2.6f), Solid({1, 1, 1, 1}));
        img.Fill(Circle({x + 2.5f, 71}, 1.2f), Solid({1, 1, 1, 1}), 0.8f);
    }
    // The brows mirror each other about x = 64, with the outer ends 2 pixels lower.
    img.Fill(Capsule({36, 53}, {50, 51}, 2.2f), Solid(Darker(f.hair, 0.2f)));
    img.Fill(Capsule({78, 51}, {92, 53}, 2.2f), Solid(Darker(f.hair, 0.2f)));
    if (f.openSmile) {
        // The disc's lower half, from y = 84 to 99. Tongue and teeth are intersected with it so
        // that they stay within the lips, and the outline goes on last to cover their borders.
        const Sdf mouth = Intersect(Circle({64, 84}, 15), Rect(40, 84, 88, 110));
        img.Fill(mouth, Solid(Hex(0x8E2235)));
        img.Fill(Intersect(mouth, Circle({64, 104}, 9)), Solid(Hex(0xFF7A86)));
        img.Fill(Intersect(mouth, Rect(40, 84, 88, 89)), Solid({1, 1, 1, 1}));
        img.Fill(Edge(mouth, 0.8f), Solid(ink), 0.6f);
    } else {
        // With y pointing down, an angle of half pi is the bottom of the circle, so this arc
        // curves as a smile and is lowest at y = 96.
        img.Fill(Arc({64, 80}, 16, kPi * 0.5f, 0.85f, 2.6f), Solid(Hex(0x8E2235)));
    }
    if (f.moustache)
        img.Fill(Union(Ellipse({55, 82}, {11, 5}), Ellipse({73, 82}, {11, 5})), Solid(Darker(f.hair, 0.1f)));
    // Hair over the forehead.
    Sdf hair;
    // Every style reaches 10 pixels past the picture's top and sides, which keeps those edges out
    // of sight, so the bevel below shades just the edges that show.
    switch (f.hairStyle) {
        case 0: {
            std::vector<Sdf> parts{Rect(-10, -10, S + 10, 30)};
            // A spacing of 19.3 against a diameter of 22 makes the circles overlap, so the fringe
            // has no gaps.
            for (int i = 0; i < 7; ++i) parts.push_back(Circle({6.0f + i * 19.3f, 30}, 11));
            hair = Union(std::move(parts));
            break;
        }
        case 1:
            // A fringe swept from the left, parted above the right eye.
            hair = Union({Rect(-10, -10, S + 10, 20), Ellipse({34, 14}, {66, 32}), Ellipse({114, 12}, {26, 24})});
            break;
        case 2: {
            std::vector<Sdf> parts{Rect(-10, -10, S + 10, 22)};
            for (int i = 0; i < 8; ++i) parts.push_back(Circle({i * 18.0f + 1.0f, 26.0f + (i % 2) * 5.0f}, 12));
            hair = Union(std::move(parts));
            break;
        }
        case 3: {
            std::vector<Sdf> parts{Rect(-10, -10, S + 10, 24), Rect(-10, 0, 13, S + 10.0f, 6),
                                   Rect(S - 13.0f, 0, S + 10, S + 10.0f, 6)};
            for (int i = 0; i < 5; ++i) parts.push_back(Ellipse({24.0f + i * 20.0f, 28}, {13, 10}));
            hair = Union(std::move(parts));
            break;
        }
        default: {
            // A driver's cap: crown, band and visor.
            hair = Union(Rect(-10, 30, S + 10, 42), Circle({8, 46}, 8));
            // Union copies its operands into the new function, so using hair on both sides is
            // fine.
            hair = Union(hair, Circle({S - 8.0f, 46}, 8));
            break;
        }
    }
    // The shadow, bevel and sheen all evaluate this shape again and again. The cached grid
    // replaces the many-part union and gives the bevel proper depths where the parts overlap.
    const Sdf h = Cached(hair, S, S);
    DropShadow(img, h, {0, 3}, 3, 0.30f);
    img.Fill(h, Bevelled(h, Linear({0, 0}, {0, 50}, {{0.0f, Lighter(f.hair, 0.12f)}, {1.0f, f.hair}}), 6, 0.35f));
    // The crown ends at y = 30, so the hair band below it stays visible at the sides. The visor is
    // drawn last and lies over the yellow band, the hair and the forehead.
    if (f.hairStyle == 4) {
        const Color cap = Hex(0x2D6FD8);
        const Sdf crown = Cached(Rect(-10, -10, S + 10, 30), S, S);
        img.Fill(crown, Bevelled(crown, Linear({0, 0}, {0, 30}, {{0.0f, Lighter(cap, 0.15f)}, {1.0f, cap}}), 5, 0.3f));
        img.Fill(Rect(-10, 22, S + 10, 30), Solid(Hex(0xFFC21A)));
        img.Fill(Circle({64, 13}, 8), Solid(Hex(0xFFC21A)));
        const Sdf visor = Cached(Ellipse({64, 31}, {52, 8}), S, S);
        DropShadow(img, visor, {0, 4}, 3, 0.35f);
        img.Fill(visor, Solid(Darker(cap, 0.35f)));
    } else {
        // A faint sheen, leaning to the left toward the light and clipped to the hair so that none
        // falls on the skin.
        img.Fill(Intersect(h, Arc({64, 70}, 58, -kPi * 0.5f - 0.25f, 0.30f, 2.0f)), Solid({1, 1, 1, 1}), 0.16f);
    }
    return img;
}

}  // namespace

void AddScenePictures(std::vector<Picture>& out) {
    // Adds the folder and sets the flag to true for pictures that fill their whole area. The road
    // lines need their transparency, so they are added directly with false. The painting functions
    // are stored here, not run.
    const auto tex = [&](const std::string& name, int w, int h, const std::string& about, std::function<Image()> fn) {
        out.push_back({"Scene/" + name, w, h, about, true, std::move(fn)});
    };
    tex("asphalt.png", 256, 256, "dark grey road with fine stones (tiles)", Asphalt);
    out.push_back(
        {"Scene/road_lines.png", 256, 64, "dashed white road line on transparent (tiles along x)", false, RoadLines});
    tex("brick.png", 256, 256, "warm brick wall, running bond (tiles)", Brick);
    tex("wood.png", 256, 256, "light wood planks (tiles)", WoodPlanks);
    tex("metal.png", 256, 256, "brushed steel (tiles)", [] { return BrushedMetal(Hex(0xAAB3BD), 91); });
    tex("board_wood.png", 256, 256, "light plywood board (tiles)", PlywoodBoard);
    tex("board_steel.png", 256, 256, "steel tread-plate board (tiles)", TreadPlate);
    tex("board_plastic.png", 256, 256, "bright turquoise plastic board (tiles)", PlasticBoard);
    tex("window_shop.png", 256, 256, "shop window under a striped awning, pieces on show", ShopWindow);
    tex("sky.png", 64, 256, "pastel blue sky, deeper at the top", Sky);
    tex("grass.png", 256, 256, "green grass (tiles)", Grass);
    const std::pair<const char*, uint32_t> paints[] = {
        {"white", 0xF2F4F7}, {"yellow", 0xFFC928}, {"blue", 0x3B8CEB}, {"red", 0xE8463C}};
    for (const auto& [name, rgb] : paints) {
        // The stored function runs after this loop has moved on, so it keeps its own copy of the
        // colour.
        const Color c = Hex(rgb);
        tex(std::string("minibus_paint_") + name + ".png", 128, 128, std::string(name) + " minibus paint with a sheen",
            [c] { return MinibusPaint(c); });
    }
    const FaceLook faces[] = {
        {Hex(0xFFD3B0), Hex(0x6B3F1F), 0, false, false, false},
        {Hex(0xF1B98C), Hex(0x262034), 1, true, false, false},
        {Hex(0x9A6242), Hex(0x2B1A12), 2, true, false, false},
        {Hex(0xFFE0C8), Hex(0xF2BE4A), 3, false, true, false},
    };
    const char* about[] = {"brown fringe, fair skin", "black side part, open smile",
                           "dark curls, brown skin, open smile", "long blond hair, freckles"};
    // The count must match both arrays above, which are paired by index; file names start at 1.
    for (int i = 0; i < 4; ++i) {
        const FaceLook f = faces[i];
        tex("face_" + std::to_string(i + 1) + ".png", 128, 128, std::string("customer face: ") + about[i],
            [f] { return Face(f); });
    }
    tex("driver_face.png", 128, 128, "minibus driver: blue cap, moustache", [] {
        return Face({Hex(0xE8AD84), Hex(0x5A3A22), 4, true, false, true});
    });
}

}  // namespace artgen
