// The pictures of the screens between levels: the level-complete window (the shine behind the
// stars, a lit star's rays, confetti, the music button) and the map (stage nodes, the lock, the
// path, the meadow and its trees, the map button).
#include <algorithm>
#include <cmath>

#include "Pictures.h"
#include "Styles.h"

namespace artgen {

namespace {

const Color kButtonShade = Hex(0x0E3F7A);  // the shade under a glyph on a blue button

// Soft light rays from the middle, fading outward: drawn behind the title and the stars.
Image Burst() {
    constexpr int S = 512;
    Image img(S, S);
    const Vec2 c{256, 256};
    Mask rays = Mask::Of(S, S, Polygon(StarPoints(c, 250, 70, 14)), 2.0f);
    rays.Blur(6);
    img.FillMask(rays, Radial(c, 250, {{0.0f, Hex(0xFFF6C8, 0.85f)}, {0.45f, Hex(0xFFE27A, 0.45f)}, {1.0f, Hex(0xFFD04D, 0.0f)}}));
    Mask core = Mask::Of(S, S, Circle(c, 120));
    core.Blur(40);
    img.FillMask(core, Solid(Hex(0xFFF9E0)), 0.65f);
    return img;
}

// Golden rays around an earned star, with its middle left clear so the star shows through.
Image StarRays() {
    constexpr int S = 256;
    Image img(S, S);
    const Vec2 c{128, 130};
    Mask glow = Mask::Of(S, S, Ring(c, 78, 20));
    glow.Blur(10);
    img.FillMask(glow, Solid(Hex(0xFFD84A)), 0.75f);
    const Sdf rays = Subtract(Polygon(StarPoints(c, 124, 66, 10, kPi / 10.0f)), Circle(c, 62));
    Mask soft = Mask::Of(S, S, rays, 3.0f);
    soft.Blur(3);
    img.FillMask(soft, Radial(c, 124, {{0.45f, Hex(0xFFF3B0, 0.95f)}, {1.0f, Hex(0xFFC21A, 0.0f)}}));
    // Two small twinkles on the rim.
    for (const Vec2 at : {Vec2{206, 62}, Vec2{52, 204}}) {
        Mask twinkle = Mask::Of(S, S, Polygon(StarPoints(at, 18, 3.5f, 4)), 1.0f);
        img.FillMask(twinkle, Solid(Hex(0xFFFFFF)));
    }
    return img;
}

// One piece of confetti: a white strip lit on top, so that a colour tint gives it body.
Image Confetti() {
    constexpr int W = 32, H = 16;
    Image img(W, H);
    const Sdf strip = Cached(Rect(1, 1, W - 1, H - 1, 4), W, H);
    img.Fill(strip, Linear({0, 1}, {0, H - 1.0f}, {{0.0f, Hex(0xFFFFFF)}, {0.55f, Hex(0xF2F2F2)}, {1.0f, Hex(0xC8C8C8)}}));
    img.Fill(Rect(4, 3, W - 4, 6, 1.5f), Solid({1, 1, 1, 1}), 0.8f);
    return img;
}

Image MusicIcon() {
    constexpr int S = 128;
    Image img(S, S);
    // Two eighth notes joined by a beam.
    const Sdf heads = Union(Rotate(Ellipse({42, 92}, {17, 12}), {42, 92}, -0.35f),
                            Rotate(Ellipse({90, 82}, {17, 12}), {90, 82}, -0.35f));
    const Sdf stems = Union(Rect(52, 30, 60, 92, 2), Rect(100, 20, 108, 82, 2));
    const Sdf beam = Offset(Polygon({{52, 30}, {108, 18}, {108, 36}, {52, 48}}), 1.5f);
    PaintGlyph(img, Cached(Union({heads, stems, beam}), S, S), kButtonShade, 18, 106);
    return img;
}

// A folded map with a red pin: the level-enter screen's way to the stage map.
Image MapIcon() {
    constexpr int S = 128;
    Image img(S, S);
    const std::vector<Vec2> sheet{{16, 34}, {46, 24}, {82, 34}, {112, 24}, {112, 98}, {82, 108}, {46, 98}, {16, 108}};
    const Sdf map = Cached(Offset(Polygon(sheet), 3), S, S);
    PaintGlyph(img, map, kButtonShade, 22, 110);
    // The folds, and a dotted trail across the sheet.
    img.Fill(Capsule({46, 27}, {46, 98}, 1.6f), Solid(Hex(0x9DB4D3)));
    img.Fill(Capsule({82, 35}, {82, 106}, 1.6f), Solid(Hex(0x9DB4D3)));
    for (const Vec2 at : {Vec2{28, 86}, Vec2{40, 76}, Vec2{54, 70}, Vec2{68, 74}, Vec2{80, 66}})
        img.Fill(Circle(at, 3.2f), Solid(Hex(0x2D9CFF)));
    // The pin, where the trail leads.
    const Vec2 pin{92, 52};
    const Sdf drop = Cached(Union(Circle(pin, 15), Offset(Polygon({{pin.x - 11, pin.y + 7}, {pin.x + 11, pin.y + 7}, {pin.x, pin.y + 30}}), 1)), S, S);
    GlossyLook look;
    look.outline = 3.5f, look.bevel = 5, look.glossInset = 4, look.shadowOffset = {1.5f, 3}, look.shadowBlur = 2;
    look.outlineColor = Hex(0x6B1016);
    GlossyBody(img, drop, Hex(0xF04438), look);
    img.Fill(Circle(pin, 5.5f), Solid(Hex(0xFFFFFF)));
    return img;
}

// A padlock on a grey node: a stage not yet unlocked.
Image LockedNode() {
    constexpr int S = 160;
    Image img(S, S);
    const Vec2 c{80, 76};
    PaintRoundButton(img, c, 70, Hex(0xA3AAB5));
    const Sdf shackle = Arc({c.x, c.y - 12}, 20, -kPi * 0.5f, kPi * 0.5f, 6);
    const Sdf body = Rect(c.x - 29, c.y - 10, c.x + 29, c.y + 32, 9);
    const Sdf lock = Cached(Union(shackle, body), S, S);
    DropShadow(img, lock, {1.5f, 3.5f}, 2, 0.45f, Hex(0x3E444E));
    GlossyLook look;
    look.shadow = false, look.outline = 4, look.bevel = 6, look.glossInset = 4, look.specular = 0.6f;
    look.outlineColor = Hex(0x5E4100);
    GlossyBody(img, lock, Hex(0xFFC93D), look);
    // The keyhole.
    img.Fill(Union(Circle({c.x, c.y + 7}, 6), Rect(c.x - 3, c.y + 7, c.x + 3, c.y + 21, 2)), Solid(Hex(0x5E4100)));
    return img;
}

// A white dot of the path between stages (the layout tints it).
Image PathDot() {
    constexpr int S = 48;
    Image img(S, S);
    const Sdf dot = Cached(Circle({24, 23}, 17), S, S);
    DropShadow(img, dot, {1, 3}, 2, 0.25f);
    img.Fill(dot, Linear({0, 6}, {0, 40}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xE6E1D6)}}));
    img.Fill(Edge(dot, 1.2f), Solid(Hex(0xBFB6A4)), 0.7f);
    return img;
}

// The meadow under the map: two greens with soft lighter patches; it tiles up and down so the
// layout can stack copies.
Image Meadow() {
    constexpr int W = 270, H = 480;
    Image img(W, H);
    const Color low = Hex(0x7ED35F), high = Hex(0xA6E77F);
    img.FillAll([&](Vec2 p) {
        const float n = TileFbm(p.x, p.y, W, H, 3, 5, 3, 41u);
        const float t = SmoothStep(0.42f, 0.70f, n);
        return Mix(low, high, t);
    });
    // Small tufts, placed on a repeating grid so the tile stays seamless.
    for (int i = 0; i < 22; ++i) {
        const float x = std::fmod(37.0f + 113.0f * static_cast<float>(i), static_cast<float>(W - 20)) + 10.0f;
        const float y = std::fmod(19.0f + 71.0f * static_cast<float>(i), static_cast<float>(H - 24)) + 12.0f;
        const Sdf tuft = Union({Capsule({x, y}, {x - 5, y - 9}, 1.6f), Capsule({x, y}, {x, y - 11}, 1.6f),
                                Capsule({x, y}, {x + 5, y - 9}, 1.6f)});
        img.Fill(tuft, Solid(Hex(0x5DB447)), 0.8f);
    }
    return img;
}

// A round tree for the map's edges.
Image Tree() {
    constexpr int W = 128, H = 160;
    Image img(W, H);
    const Sdf trunk = Cached(Rect(56, 96, 72, 148, 5), W, H);
    GlossyLook wood;
    wood.outline = 4, wood.bevel = 4, wood.gloss = 0.0f, wood.specular = 0.0f, wood.shadowOffset = {2, 3};
    GlossyBody(img, trunk, Hex(0xA8683A), wood);
    const Sdf crown = Cached(Union({Circle({64, 62}, 44), Circle({38, 84}, 28), Circle({90, 84}, 28)}), W, H);
    GlossyLook leaves;
    leaves.outline = 4.5f, leaves.bevel = 10, leaves.glossInset = 8, leaves.shadowOffset = {3, 5};
    GlossyBody(img, crown, Hex(0x3FB44C), leaves);
    return img;
}

}  // namespace

void AddResultPictures(std::vector<Picture>& out) {
    out.push_back({"UI/fx_burst.png", 512, 512, "soft golden light rays from the middle (behind a result)", false, Burst});
    out.push_back({"UI/star_rays.png", 256, 256, "golden rays around an earned star, clear in the middle", false,
                   StarRays});
    out.push_back({"UI/fx_confetti.png", 32, 16, "white confetti strip lit on top (tinted by the layout)", false,
                   Confetti});
    out.push_back({"UI/icon_music.png", 128, 128, "white music notes (background music), for a round button", false,
                   MusicIcon});
    out.push_back({"UI/icon_map.png", 128, 128, "white folded map with a red pin (the stage map), for a round button",
                   false, MapIcon});
    out.push_back({"UI/btn_round_green.png", 160, 160, "round glossy green button (an open stage on the map)", false,
                   [] {
                       Image img(160, 160);
                       PaintRoundButton(img, {80, 76}, 70, Hex(0x46C93A));
                       return img;
                   }});
    out.push_back({"UI/map_locked.png", 160, 160, "grey round node with a golden padlock (a locked stage)", false,
                   LockedNode});
    out.push_back({"UI/map_dot.png", 48, 48, "cream dot of the path between stages", false, PathDot});
    out.push_back({"UI/map_meadow.png", 270, 480, "green meadow with soft patches and tufts (tiles up and down)", false,
                   Meadow});
    out.push_back({"UI/map_tree.png", 128, 160, "round glossy tree", false, Tree});
}

}  // namespace artgen
