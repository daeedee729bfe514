// The loading splash (background, press, press head, star, board: separate parts for the
// skeletal animation) and the hold-to-play hint parts (hand, GO face, glow ring).
#include <algorithm>
#include <cmath>

#include "Pictures.h"
#include "Styles.h"

namespace artgen {

namespace {

const Color kBlue = Hex(0x2F7BEA);
const Color kYellow = Hex(0xFFC21A);
const Color kSteel = Hex(0xB8C2CE);

// All lengths scale with px, so the outline and bevel keep their proportion to the part, while the
// gloss strength does not scale. The shadow is off because GlossyBody would cast one for each
// body; PressHead instead casts one for its joined parts.
GlossyLook PartLook(float px) {
    GlossyLook look;
    look.outline = 5.0f * px, look.bevel = 9.0f * px, look.glossInset = 6.0f * px;
    look.shadow = false, look.specular = 0.0f, look.gloss = 0.55f;
    return look;
}

// A shiny cylinder-like steel part: shaded across its width.
void SteelRod(Image& img, float x0, float y0, float x1, float y1, float px) {
    // The dark plate is 4 px wider than the rod at the left and right but not longer, so the rod
    // gets side outlines and no line across its ends.
    img.Fill(Rect(x0 - 4 * px, y0, x1 + 4 * px, y1, 3 * px), Solid(OutlineFor(kSteel)));
    img.Fill(Rect(x0, y0, x1, y1, 2 * px),
             Linear({x0, 0}, {x1, 0},
                    {{0.0f, Hex(0x8C97A6)}, {0.3f, Hex(0xF4F7FA)}, {0.65f, Hex(0xB6C0CC)}, {1.0f, Hex(0x7D8898)}}));
}

// The press head: a yellow ram with a steel die under it, hung from a rod. (cx, top) is the
// top of the rod stub; the head is 164 x 84 pixels at px = 1.
void PressHead(Image& img, float cx, float top, float px, bool withShadow) {
    const int w = img.width(), h = img.height();
    // The ram and die are each read by the shadow, outline, bevel and gloss, so both are sampled
    // once up front.
    const Sdf ram = Cached(Rect(cx - 82 * px, top + 22 * px, cx + 82 * px, top + 80 * px, 16 * px), w, h);
    // Growing the trapezoid by 3 px rounds its corners and lifts its upper edge from top + 78 to
    // top + 75, under the ram's lower edge at top + 80, so no gap shows between them.
    const Sdf die = Cached(Offset(Polygon({{cx - 52 * px, top + 78 * px},
                                           {cx + 52 * px, top + 78 * px},
                                           {cx + 42 * px, top + 102 * px},
                                           {cx - 42 * px, top + 102 * px}}),
                                  3 * px),
                           w, h);
    // The shadow goes down before the bodies, or it would darken them. The 5 px growth matches the
    // outline in PartLook, so change both together. The blur is cut to whole pixels, so a px below
    // 0.25 gives a blur of 0.
    if (withShadow) DropShadow(img, Offset(Union(ram, die), 5 * px), {3 * px, 6 * px}, static_cast<int>(4 * px), 0.30f);
    // The rod ends at top + 30 and the ram starts at top + 22, so painting the ram later hides the
    // rod's lower end.
    SteelRod(img, cx - 14 * px, top, cx + 14 * px, top + 30 * px, px);
    GlossyLook look = PartLook(px);
    GlossyBody(img, die, kSteel, look);
    GlossyBody(img, ram, kYellow, look);
    // Black and yellow warning stripes across the ram's lower band.
    const Sdf band = Rect(cx - 70 * px, top + 58 * px, cx + 70 * px, top + 72 * px, 3 * px);
    img.Fill(band, Solid(Hex(0x2B2230)));
    // Stripes are 10 wide at a pitch of 20 and lean 14 to the right. The first starts at -90, left
    // of the band's edge at -70, and reaches only -66 at its upper end, so the slanted pattern has
    // no bare corner there. Intersect trims whatever sticks out of the band.
    for (float x = -90; x < 90; x += 20) {
        const Sdf stripe = Polygon({{cx + x * px, top + 72 * px},
                                    {cx + (x + 10) * px, top + 72 * px},
                                    {cx + (x + 24) * px, top + 58 * px},
                                    {cx + (x + 14) * px, top + 58 * px}});
        img.Fill(Intersect(band, stripe), Solid(Hex(0xFFD84A)));
    }
    // A star stamp cut into the die's face.
    const Sdf stamp = RoundedStar({cx, top + 90 * px}, 10 * px, 4.5f * px, 5, 0.0f, 1.2f * px);
    // The dark copy sits one pixel up and left, and the pale star then covers all but a thin
    // sliver of it, which reads as the shaded wall of a recess.
    img.Fill(Translate(stamp, {-1 * px, -1 * px}), Solid(Hex(0x6E7888)));
    img.Fill(stamp, Solid(Hex(0xE9EEF4)));
    // Each rivet is a dark disc under a smaller light one shifted up and left. At px = 1 the rim
    // is almost nothing at the upper left (5 - 3.6 - 1.41) and about 2.8 px at the lower right.
    for (float x : {-62.0f, 62.0f}) {
        img.Fill(Circle({cx + x * px, top + 40 * px}, 5 * px), Solid(Darker(kYellow, 0.45f)));
        img.Fill(Circle({cx + x * px - 1 * px, top + 39 * px}, 3.6f * px), Solid(Lighter(kYellow, 0.55f)));
    }
}

Image SplashBackground() {
    constexpr int W = 270, H = 480;
    const Vec2 c{135, 180};
    Image img(W, H);
    img.FillAll(
        Radial(c, 360, {{0.0f, Hex(0xFFD36B)}, {0.35f, Hex(0xFFA53A)}, {0.75f, Hex(0xF27A2A)}, {1.0f, Hex(0xD95A25)}}));
    // Soft light rays turning around the centre, fading with distance.
    img.FillAll([&](Vec2 p) {
        const Vec2 d = p - c;
        // The angle becomes 0 to 16 turns, one ray for each whole turn, and f is the position
        // within it. A ray rises from f = 0.10, is full from 0.30 to 0.45 and is gone at 0.65.
        // Both ends of atan2's range give f = 0, where the ray is dark, so no seam shows on the
        // left.
        const float turns = (std::atan2(d.y, d.x) / (2.0f * kPi) + 0.5f) * 16.0f;
        const float f = turns - std::floor(turns);
        const float ray = SmoothStep(0.10f, 0.30f, f) * (1.0f - SmoothStep(0.45f, 0.65f, f));
        // The rays vanish at the centre, where they would crowd together, and are full from 60 to
        // 120 pixels out. The farthest corner is about 329 pixels away, so a faint part of them,
        // about 0.22, still reaches it.
        const float fade = SmoothStep(0.0f, 60.0f, Length(d)) * (1.0f - SmoothStep(120.0f, 420.0f, Length(d)));
        return Color{1.0f, 0.97f, 0.85f, 0.16f * ray * fade};
    });
    // This glow runs out at radius 60, just where the rays reach full strength.
    img.FillAll(Radial(c, 60, {{0.0f, Hex(0xFFF4C8, 0.55f)}, {1.0f, Hex(0xFFF4C8, 0.0f)}}));
    return img;
}

Image LogoPress() {
    constexpr int S = 400;
    Image img(S, S);
    // The contact shadow has to be painted first, so that the base covers its upper part.
    Mask ground = Mask::Of(S, S, Ellipse({200, 378}, {176, 12}));
    ground.Blur(5);
    img.FillMask(ground, Solid(Hex(0x3A1A10)), 0.35f);
    const GlossyLook look = PartLook(1.0f);
    // Base with a warning band, bolster plate, two pillars, crown and cylinder.
    GlossyBody(img, Cached(Rect(38, 320, 362, 374, 14), S, S), Hex(0x424C5E), look);
    const Sdf band = Rect(58, 338, 342, 358, 4);
    img.Fill(band, Solid(Hex(0xFFD84A)));
    // Here the stripes are dark on yellow, the reverse of the head. They start at 40, left of the
    // band's edge at 58, for the same reason as in PressHead.
    for (float x = 40; x < 360; x += 26)
        img.Fill(Intersect(band, Polygon({{x, 358}, {x + 12, 358}, {x + 24, 338}, {x + 12, 338}})),
                 Solid(Hex(0x2B2230)));
    GlossyBody(img, Cached(Rect(90, 298, 310, 322, 6), S, S), kSteel, look);
    // The pillars run from y 98 to 306. They overlap the plate painted before them, and the crown
    // painted later covers their upper ends, so this order hides the joints.
    for (float x : {62.0f, 288.0f}) GlossyBody(img, Cached(Rect(x, 98, x + 50, 306, 10), S, S), kBlue, look);
    // The cylinder reaches down to y 64 and the crown begins at 52, so it must be painted before
    // the crown.
    GlossyBody(img, Cached(Rect(164, 14, 236, 64, 12), S, S), Darker(kBlue, 0.25f), look);
    GlossyBody(img, Cached(Rect(34, 52, 366, 126, 24), S, S), kBlue, look);
    for (float x : {64.0f, 336.0f}) {
        for (float y : {74.0f, 104.0f}) {
            img.Fill(Circle({x, y}, 6), Solid(Darker(kBlue, 0.5f)));
            img.Fill(Circle({x - 1, y - 1}, 4.5f), Solid(Lighter(kSteel, 0.4f)));
        }
    }
    // A gauge on the crown.
    img.Fill(Circle({200, 89}, 21), Solid(OutlineFor(kBlue)));
    img.Fill(Circle({200, 89}, 17), Solid(Hex(0xFDFBF5)));
    // The scale is centred straight up and opens 1.9 radians to each side, about 218 degrees in
    // all, which leaves the gap at the bottom.
    img.Fill(Arc({200, 89}, 12, -kPi * 0.5f, 1.9f, 2.2f), Solid(Hex(0x9AA3B2)));
    img.Fill(Capsule({200, 89}, {209, 80}, 2.2f), Solid(Hex(0xF04438)));
    img.Fill(Circle({200, 89}, 3), Solid(Hex(0x2A2030)));
    // The rod starts at y 122, inside the crown that ends at 126, so the head seems to hang from
    // it.
    PressHead(img, 200, 122, 1.0f, true);
    return img;
}

Image LogoHead() {
    Image img(200, 120);
    // The scale is the same as in LogoPress. Shifting this part by (100, 118) puts it exactly over
    // the head painted there, at (200, 122).
    PressHead(img, 100, 4, 1.0f, true);
    return img;
}

Image LogoStar() {
    Image img(160, 160);
    PaintPieceToken(img, "Star", Hex(0xFFC21A), {80, 78}, 58);
    return img;
}

Image LogoBoard() {
    constexpr int W = 500, H = 100;
    Image img(W, H);
    const Color wood = Hex(0xE6B877);
    const Sdf board = Cached(Rect(10, 12, W - 10, 86, 12), W, H);
    DropShadow(img, board, {3, 6}, 4, 0.30f);
    img.Fill(Offset(board, 5), Solid(OutlineFor(wood)));
    // The top face painted later ends at y 72 and the board at 86, so 14 pixels of this darker
    // fill stay visible.
    img.Fill(board, Solid(Darker(wood, 0.28f)));  // the board's front edge
    const Sdf top = Cached(Rect(10, 12, W - 10, 72, 12), W, H);
    // The paint holds `wood` by reference, so it must not be kept beyond this function.
    const Paint grain = [&](Vec2 p) {
        const float warp = TileFbm(p.x, p.y, 500, 100, 5, 2, 3, 301);
        // Five sine periods over 100 pixels give a grain line about every 20 pixels, bent by the
        // warp. Only sine values above 0.8 darken the wood, which keeps the lines thin.
        const float rings = std::sin((p.y / 100.0f * 5.0f + warp * 1.6f) * 2.0f * kPi);
        // Three cells across 500 pixels and sixteen down 100 stretch the noise into long
        // horizontal streaks.
        const float streak = TileFbm(p.x, p.y, 500, 100, 3, 16, 2, 302) - 0.5f;
        const float k = streak * 0.16f - SmoothStep(0.8f, 0.98f, rings) * 0.14f;
        return k >= 0.0f ? Lighter(wood, k) : Darker(wood, -k);
    };
    img.Fill(top, Bevelled(top, grain, 8, 0.30f));
    img.Fill(Rect(24, 18, W - 24, 30, 6),
             Linear({0, 18}, {0, 30}, {{0.0f, {1, 1, 1, 0.45f}}, {1.0f, {1, 1, 1, 0.05f}}}));
    // Two knots and a few nail heads.
    for (const Vec2 k : {Vec2{130, 44}, Vec2{352, 52}}) {
        img.Fill(Ellipse(k, {11, 6}), Solid(Darker(wood, 0.25f)), 0.8f);
        img.Fill(Ellipse(k, {5, 3}), Solid(Darker(wood, 0.45f)), 0.8f);
    }
    for (float x : {34.0f, W - 34.0f}) {
        img.Fill(Circle({x, 42}, 5), Solid(Hex(0x6E7888)));
        img.Fill(Circle({x - 1, 41}, 3.5f), Solid(Hex(0xDDE3EA)));
    }
    return img;
}

// The window's icon: the splash's press on a tile of the splash's orange, legible at 32 pixels
// (the press fills most of the tile; the head's stripes and the gauge blur away, the frame stays).
// Painted at any size from the same numbers (the page's icons are 192 and 512 pixels). A
// full-bleed one fills the square with the tile's orange and keeps the press inside the middle
// circle of 80 % that a phone's launcher keeps when it cuts the icon to its own shape.
Image AppIconAt(int size, bool fullBleed) {
    const float k = static_cast<float>(size) / 256.0f;
    const auto px = [k](float v) { return static_cast<int>(std::lround(v * k)); };
    Image img(size, size);
    const Sdf tile = fullBleed ? Cached(Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), size, size)
                               : Cached(Rect(8 * k, 8 * k, size - 8 * k, size - 8 * k, 52 * k), size, size);
    if (!fullBleed) img.Fill(Offset(tile, 4 * k), Solid(Hex(0x8A3A0C)));
    img.Fill(tile, Radial({128 * k, 100 * k}, (fullBleed ? 230 : 200) * k,
                          {{0.0f, Hex(0xFFD36B)}, {0.45f, Hex(0xFFA53A)}, {1.0f, Hex(0xE8692A)}}));
    if (!fullBleed) GlossCap(img, tile, 10 * k, 70 * k, 0.30f);  // a launcher's cut would show its edge
    if (fullBleed)
        img.Draw(LogoPress(), px(48), px(44), px(160), px(160));
    else
        img.Draw(LogoPress(), px(20), px(18), px(216), px(216));
    return img;
}

Image AppIcon() { return AppIconAt(256, false); }

Image HintHand() {
    Image img(220, 260);
    PaintHand(img, {128, 32}, 206, kPi + 0.22f);
    return img;
}

Image HintGlow() {
    constexpr int S = 360;
    Image img(S, S);
    // The ring's outer edge lies at radius 164 of 180, which leaves 16 pixels for the blur to fade
    // out before the canvas ends.
    Mask wide = Mask::Of(S, S, Ring({180, 180}, 148, 16));
    wide.Blur(9);
    img.FillMask(wide, Solid(Hex(0xFFF3A0)), 0.95f);
    Mask core = Mask::Of(S, S, Ring({180, 180}, 148, 5), 2.0f);
    img.FillMask(core, Solid(Hex(0xFFFDE8)), 0.9f);
    return img;
}

}  // namespace

void AddSplashPictures(std::vector<Picture>& out) {
    out.push_back({"Splash/splash_bg.png", 270, 480,
                   "warm orange radial glow with soft light rays (stretched to the screen)", true, SplashBackground});
    out.push_back(
        {"Splash/logo_press.png", 400, 400, "cartoon stamping press: blue frame, yellow head", false, LogoPress});
    out.push_back({"Splash/logo_head.png", 200, 120, "the press head alone (rod, ram, die) to move up and down", false,
                   LogoHead});
    out.push_back({"Splash/logo_star.png", 160, 160, "golden star token popping out", false, LogoStar});
    out.push_back({"Splash/logo_board.png", 500, 100, "wooden board strip", false, LogoBoard});
    out.push_back({"Splash/app_icon.png", 256, 256, "the window's icon: the press on an orange rounded tile", false,
                   AppIcon});
    // The page's icons (the home screen of a phone): served beside the page, not packed for the game.
    out.push_back({"Page/icon_192.png", 192, 192, "the app icon at 192 pixels, for the page", false,
                   [] { return AppIconAt(192, false); }});
    out.push_back({"Page/icon_512.png", 512, 512, "the app icon at 512 pixels, for the page", false,
                   [] { return AppIconAt(512, false); }});
    out.push_back({"Page/icon_maskable_192.png", 192, 192,
                   "the app icon filling its square, the press inside the middle 80 % (a launcher cuts it to its shape)",
                   true, [] { return AppIconAt(192, true); }});
    out.push_back({"Hint/hint_hand.png", 220, 260, "hand pressing down, finger tip at the bottom", false, HintHand});
    out.push_back({"Hint/hint_glow.png", 360, 360, "soft yellow glow ring", false, HintGlow});
}

}  // namespace artgen
