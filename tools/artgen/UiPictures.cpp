// Widget art (buttons, panels, icons, stars, small effects) and the settings switches.
#include <algorithm>
#include <cmath>

#include "Pictures.h"
#include "Styles.h"

namespace artgen {

namespace {

// Paints the widget pictures from distance-field shapes (Sdf) filled over one another on an Image,
// and registers them in the table that main walks. Layers go back to front, with shadow or glow
// first, then outline, body and highlights, so the order of the calls decides what stays visible.
// A shape that is sampled repeatedly goes through Cached with the size of the image it is painted
// on. AddUiPictures stores only the painters; main calls them later and rejects a result whose
// size differs from its entry. The painters share no changing state, so one can run without the
// others.
const Color kInk = Hex(0x2A1838);

// A wide 9-slice button: every rounded part stays within 48 pixels of the edges, and between
// those borders each row and column is uniform, so the button stretches cleanly.
Image WideButton(Color base) {
    constexpr int W = 480, H = 160;
    Image img(W, H);
    const Color edge = OutlineFor(base);
    // The radius of 40 ends 46 pixels from the left and right sides. At the bottom it ends at 152
    // - 40 = 112, exactly 48 from the image edge, so a larger radius or a higher bottom edge would
    // bring curved pixels into the stretched middle.
    DropShadow(img, Rect(6, 4, W - 6, 152, 40), {0, 4}, 4, 0.30f);
    img.Fill(Rect(6, 4, W - 6, 152, 40), Solid(edge));
    // Both the inset and the radius change by 5, which keeps the corners concentric and the
    // outline evenly wide around them. The lip runs down to 147 and the face stops at 138, so a 9
    // pixel strip of it stays visible.
    img.Fill(Rect(11, 9, W - 11, 147, 35), Solid(Darker(base, 0.32f)));  // the lip under the face
    const Sdf face = Cached(Rect(11, 9, W - 11, 138, 26), W, H);
    const Paint body =
        Linear({0, 9}, {0, 138}, {{0.0f, Lighter(base, 0.22f)}, {0.55f, base}, {1.0f, Darker(base, 0.08f)}});
    img.Fill(face, Bevelled(face, body, 10.0f, 0.30f));
    // The strip is 32 high with a radius of 16, so its ends are half circles. They finish 42
    // pixels from the sides and its lower edge is at 47, which keeps the whole curve inside the 48
    // pixel borders.
    img.Fill(Rect(26, 15, W - 26, 47, 16),
             Linear({0, 15}, {0, 47}, {{0.0f, {1, 1, 1, 0.70f}}, {1.0f, {1, 1, 1, 0.12f}}}));
    Specular(img, {38, 27}, {8, 4}, -0.55f, 0.9f);
    return img;
}

// A round push button: outline, a darker lip below, a lit face and its gloss.
void RoundButton(Image& img, Vec2 c, float r, Color base, bool shadow = true) {
    // The lip and the face are discs of equal radius, moved half a lip down and half a lip up from
    // c. With r = 70 a crescent 6.3 pixels high therefore shows below the face. Sizes follow r, so
    // one recipe serves the close icon (48) and the GO button (140).
    const int w = img.width(), h = img.height();
    const float lip = r * 0.09f;
    // The blur is cut to whole pixels and never falls below 2: r = 70 gives 4, and r = 48 gives
    // 2.88, hence 2.
    if (shadow)
        DropShadow(img, Circle(c + Vec2{0, lip * 0.5f}, r), {r * 0.03f, r * 0.07f},
                   std::max(2, static_cast<int>(r * 0.06f)), 0.32f);
    img.Fill(Circle(c + Vec2{0, lip * 0.5f}, r), Solid(OutlineFor(base)));
    // The rim is at least 4 pixels wide, which takes effect for radii below about 53. With r = 48
    // the share would be 3.6, so the floor applies and inner is 44; with r = 70 it is 5.25 and
    // inner is 64.75.
    const float inner = r - std::max(4.0f, r * 0.075f);
    img.Fill(Circle(c + Vec2{0, lip * 0.5f}, inner), Solid(Darker(base, 0.32f)));
    const Sdf face = Cached(Circle(c - Vec2{0, lip * 0.5f}, inner), w, h);
    // The gradient is fitted to the measured face, so its stops fall at the same share of the
    // height for any radius or centre.
    const Bounds b = BoundsOf(face, w, h);
    const Paint body =
        Linear({0, b.y0}, {0, b.y1}, {{0.0f, Lighter(base, 0.22f)}, {0.6f, base}, {1.0f, Darker(base, 0.06f)}});
    img.Fill(face, Bevelled(face, body, inner * 0.16f, 0.32f));
    GlossCap(img, face, inner * 0.10f, 0.50f, 0.75f);
    // Measured from the raised centre of the face, not from c, so the spot keeps its place on the
    // face when the lip height changes with r.
    const Vec2 spot = c - Vec2{0, lip * 0.5f} + LightDirection() * (inner * 0.70f);
    Specular(img, spot, {inner * 0.11f, inner * 0.055f}, -0.75f, 0.9f);
}

Image RoundBlueButton() {
    Image img(160, 160);
    // The centre is 4 pixels above the middle because lip and shadow need room below. The outline
    // reaches 76 + 3.15 + 70 = 149.15 and the shadow offset adds 4.9, leaving about 6 pixels for
    // the blur.
    RoundButton(img, {80, 76}, 70, Hex(0x2D9CFF));
    return img;
}

Image Panel() {
    constexpr int S = 640;
    Image img(S, S);
    // Corners stay within 64 pixels of the edges (12 margin + 48 radius + shadow).
    const Sdf card = Rect(12, 8, S - 12, S - 16, 48);
    DropShadow(img, card, {0, 6}, 5, 0.28f);
    img.Fill(card, Solid(Hex(0xD9B98F)));
    // Radii shrink with the insets: 48 for the card, 44 for the face 4 pixels further in, 34 for
    // the thin line another 10 in. The corner arcs share their centres, so the bands between them
    // stay even; an inset and its radius must change together.
    const Sdf face = Cached(Rect(16, 12, S - 16, S - 20, 44), S, S);
    img.Fill(face, Bevelled(face, Linear({0, 12}, {0, S - 20.0f}, {{0.0f, Hex(0xFFFCF4)}, {1.0f, Hex(0xFDF0DA)}}), 8.0f,
                            0.10f));
    img.Fill(Edge(Rect(26, 22, S - 26, S - 30, 34), 1.5f), Solid(Hex(0xEAD3B2)), 0.9f);
    return img;
}

Image PanelHeader() {
    constexpr int W = 600, H = 140;
    Image img(W, H);
    const Color red = Hex(0xF2494C), dark = Hex(0xB92F3A), edge = OutlineFor(red);
    // The ribbon: a band in front, a folded tail at each end behind it.
    const auto tail = [&](bool left) {
        // x0 is the image side and s the direction inwards, so one list of points serves both
        // ends: 14 pixels in is x = 14 on the left and 586 on the right. The last point, at y = 85
        // halfway between 44 and 126, cuts the notch.
        const float s = left ? 1.0f : -1.0f, x0 = left ? 0.0f : static_cast<float>(W);
        return std::vector<Vec2>{
            {x0 + s * 14, 44}, {x0 + s * 116, 44}, {x0 + s * 116, 126}, {x0 + s * 14, 126}, {x0 + s * 46, 85}};
    };
    const auto fold = [&](bool left) {
        // A triangle under the band's lower edge, from the band's end (80) to the tail's inner end
        // (116). It covers the part of the tail that sticks out below y = 108 and reads as the
        // ribbon turning back.
        const float s = left ? 1.0f : -1.0f, x0 = left ? 0.0f : static_cast<float>(W);
        return std::vector<Vec2>{{x0 + s * 80, 108}, {x0 + s * 116, 126}, {x0 + s * 116, 108}};
    };
    const Sdf tails = Union(Offset(Polygon(tail(true)), 3), Offset(Polygon(tail(false)), 3));
    const Sdf band = Rect(80, 14, W - 80, 108, 10);
    const Sdf all = Cached(Union(tails, band), W, H);
    DropShadow(img, Offset(all, 6), {2, 5}, 4, 0.30f);
    // One outline for the joined shape, so no line is drawn here where the tails pass behind the
    // band.
    img.Fill(Offset(all, 6), Solid(edge));
    const Sdf t = Cached(tails, W, H);
    img.Fill(t, Bevelled(t, Linear({0, 44}, {0, 126}, {{0.0f, dark}, {1.0f, Darker(dark, 0.15f)}}), 8, 0.25f));
    img.Fill(Union(Polygon(fold(true)), Polygon(fold(false))), Solid(Darker(dark, 0.45f)));
    // The band gets its own outline again, after the tails and folds. Painted earlier, it would be
    // covered by the tails, and the band would no longer stand out in front of them.
    img.Fill(Offset(band, 6), Solid(edge));
    const Sdf face = Cached(band, W, H);
    img.Fill(face, Bevelled(face, Linear({0, 14}, {0, 108}, {{0.0f, Lighter(red, 0.20f)}, {1.0f, Darker(red, 0.08f)}}),
                            10, 0.30f));
    img.Fill(Rect(96, 22, W - 96, 52, 12),
             Linear({0, 22}, {0, 52}, {{0.0f, {1, 1, 1, 0.55f}}, {1.0f, {1, 1, 1, 0.08f}}}));
    // Stitching along the band's lower edge.
    for (float x = 98; x < W - 98; x += 22)
        img.Fill(Capsule({x, 96}, {x + 10, 96}, 1.6f), Solid(Lighter(red, 0.45f)), 0.8f);
    return img;
}

Image Pill() {
    constexpr int W = 600, H = 120;
    Image img(W, H);
    // The height is 108 and the radius 54, so both ends are full half circles. The body is
    // translucent, so anything painted under it would show through.
    const Sdf pill = Cached(Rect(6, 6, W - 6, H - 6, 54), W, H);
    img.Fill(pill, Linear({0, 6}, {0, H - 6.0f}, {{0.0f, Hex(0x2C2638, 0.70f)}, {1.0f, Hex(0x15121C, 0.74f)}}));
    img.Fill(Edge(Offset(pill, -1.5f), 1.2f), Solid({1, 1, 1, 1}), 0.14f);
    img.Fill(Rect(40, 12, W - 40, 40, 14),
             Linear({0, 12}, {0, 40}, {{0.0f, {1, 1, 1, 0.10f}}, {1.0f, {1, 1, 1, 0.0f}}}));
    return img;
}

Image GearIcon() {
    Image img(128, 128);
    GlossyLook look;
    look.outline = 5, look.bevel = 8, look.glossInset = 6, look.shadowOffset = {2, 4}, look.shadowBlur = 3;
    // A visible colour here replaces the shade that GlossyBody otherwise derives from the body
    // colour.
    look.outlineColor = Hex(0x263246);
    GlossyBody(img, Cached(Gear({64, 62}, 54, 43, 8, 15, 4), 128, 128), Hex(0xE6ECF4), look);
    img.Fill(Edge(Circle({64, 62}, 26), 2.0f), Solid(Hex(0x9AA6B8)), 0.6f);
    return img;
}

Image CloseIcon() {
    Image img(112, 112);
    RoundButton(img, {56, 53}, 48, Hex(0xF04438));
    // RoundButton raises its face by half a lip, about 2.2 pixels at this radius. The cross is
    // therefore centred near the face at y = 50, not on the button's centre at 53.
    const Vec2 c{56, 50};
    const float arm = 17;
    const Sdf cross = Cached(Union(Capsule(c + Vec2{-arm, -arm}, c + Vec2{arm, arm}, 7.5f),
                                   Capsule(c + Vec2{-arm, arm}, c + Vec2{arm, -arm}, 7.5f)),
                             112, 112);
    DropShadow(img, cross, {1, 3}, 2, 0.35f, Hex(0x6B1016));
    img.Fill(cross, Linear({0, c.y - arm}, {0, c.y + arm}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xFFE3E0)}}));
    return img;
}

Image StarIcon(bool have) {
    Image img(128, 128);
    // Both states use this same star with 5 pixels of outline, so earned and empty stars match in
    // size and place.
    const Sdf star = Cached(RoundedStar({64, 66}, 56, 27, 5, 0.0f, 7), 128, 128);
    if (have) {
        GlossyLook look;
        look.outline = 5, look.bevel = 10, look.glossInset = 6, look.shadowOffset = {2, 4}, look.shadowBlur = 3;
        look.outlineColor = Hex(0x8A4B00);
        GlossyBody(img, star, Hex(0xFFC21A), look);
        return img;
    }
    // An empty slot: a sunken grey star, darker at the top where the rim shades it.
    DropShadow(img, Offset(star, 5), {0, 2}, 2, 0.18f);
    img.Fill(Offset(star, 5), Solid(Hex(0x5D6472)));
    img.Fill(star, Linear({0, 10}, {0, 122}, {{0.0f, Hex(0x8C94A2)}, {1.0f, Hex(0xB3BAC6)}}));
    const Sdf inner = Offset(star, -7);
    // Moving the shrunken star right and down leaves a rim of uneven width: about 7 + 3 = 10
    // pixels on edges facing up and 7 - 3 = 4 on edges facing down. Shading that rim makes the
    // star look sunken under light from the top left.
    img.Fill(Subtract(star, Translate(inner, {2, 3})), Solid(Hex(0x4E5563)), 0.35f);
    return img;
}

Image Sparkle() {
    constexpr int S = 64;
    Image img(S, S);
    const Vec2 c{32, 32};
    Mask glow = Mask::Of(S, S, Circle(c, 9));
    // The blur has to come before FillMask, which paints the mask as it stands at that moment.
    glow.Blur(6);
    img.FillMask(glow, Solid(Hex(0xFFF2A8)), 0.85f);
    // Four long points plus four shorter ones turned by an eighth of a circle, between the long
    // ones. The outer radius of 29 leaves 3 pixels to the image edge.
    const Sdf rays = Union(Polygon(StarPoints(c, 29, 4.5f, 4)), Polygon(StarPoints(c, 17, 3.5f, 4, kPi / 4.0f)));
    Mask soft = Mask::Of(S, S, rays, 1.5f);
    img.FillMask(soft, Solid(Hex(0xFFFDF0)));
    Mask core = Mask::Of(S, S, Circle(c, 5), 2.0f);
    img.FillMask(core, Solid({1, 1, 1, 1}));
    return img;
}

Image WhiteSquare() {
    Image img(8, 8);
    img.FillAll(Solid({1, 1, 1, 1}));
    return img;
}

Image SoftCircle() {
    constexpr int S = 64;
    Image img(S, S);
    img.FillAll([](Vec2 p) {
        // Opacity is 1 in the centre, one half at 15.75 pixels and 0 from 31.5 on, just inside the
        // half width of 32, so the disc fades out before the image ends.
        const float t = Clamp01(Length(p - Vec2{32, 32}) / 31.5f);
        return Color{1, 1, 1, 1.0f - SmoothStep(0.0f, 1.0f, t)};
    });
    return img;
}

Image GoIcon() {
    Image img(360, 360);
    PaintGoButton(img, {180, 176}, 140);
    return img;
}

Image GoRing() {
    constexpr int S = 360;
    Image img(S, S);
    // The glow starts from a wider ring than the sharp one painted over it, so it shows on both
    // sides. The radius of 156 is larger than the 140 that GoIcon uses on a canvas of the same
    // size.
    Mask glow = Mask::Of(S, S, Ring({180, 180}, 156, 10));
    glow.Blur(7);
    img.FillMask(glow, Solid(Hex(0x9BFF7A)), 0.9f);
    img.Fill(Ring({180, 180}, 156, 6), Solid(Hex(0xEFFFE6)));
    return img;
}

Image HandIcon() {
    Image img(256, 256);
    // The tilt moves the fingertip sideways by about 204 * sin(0.30) = 60 pixels, so the wrist is
    // placed off centre to keep the whole hand in the picture.
    PaintHand(img, {144, 220}, 204, -0.30f);
    return img;
}

// ---- settings switches ----

Sdf SpeakerGlyph(Vec2 c) {
    const Sdf box = Rect(c.x - 34, c.y - 13, c.x - 14, c.y + 13, 4);
    // The cone starts at -18 while the box reaches -14, so the two overlap and the union has no
    // seam.
    const Sdf cone =
        Offset(Polygon({{c.x - 18, c.y - 13}, {c.x + 2, c.y - 31}, {c.x + 2, c.y + 31}, {c.x - 18, c.y + 13}}), 3);
    return Union(box, cone);
}

Sdf WavesGlyph(Vec2 c) {
    // The arcs open to the right: angle 0 is their middle, and the next value is the reach to
    // either side of it, in radians.
    return Union(Arc({c.x + 4, c.y}, 17, 0.0f, 0.78f, 5), Arc({c.x + 4, c.y}, 32, 0.0f, 0.80f, 5));
}

Sdf PhoneGlyph(Vec2 c) { return Rect(c.x - 19, c.y - 34, c.x + 19, c.y + 34, 9); }

Sdf ShakeGlyph(Vec2 c) {
    std::vector<Sdf> marks;
    // Angle 0 puts a pair of arcs on the right and kPi a pair on the left. The inner radius of 31
    // keeps them clear of the phone, whose half width is 19.
    for (float side : {0.0f, kPi})
        for (float r : {31.0f, 43.0f}) marks.push_back(Arc(c, r, side, 0.42f, 4));
    return Union(std::move(marks));
}

Image SwitchIcon(bool sound, bool on) {
    constexpr int S = 160;
    Image img(S, S);
    const Vec2 c{80, 77};
    const Color disc = sound ? Hex(0xFF9F1C) : Hex(0x2D9CFF);
    RoundButton(img, c, 70, on ? disc : Hex(0xA3AAB5));
    // Follows the face, which RoundButton raises by about 3 pixels at radius 70.
    const Vec2 g = c + Vec2{0, -3};
    const Color glyph = on ? Hex(0xFFFFFF) : Hex(0xE9ECF0);
    const Color glyphShade = on ? Darker(disc, 0.45f) : Hex(0x4A505A);
    if (sound) {
        // The waves reach further right than the box reaches left (36 plus the stroke against 34),
        // so the pair is moved 4 pixels left to look centred.
        const Sdf shape = Cached(Union(SpeakerGlyph(g + Vec2{-4, 0}), WavesGlyph(g + Vec2{-4, 0})), S, S);
        DropShadow(img, shape, {1.5f, 3}, 2, 0.45f, glyphShade);
        img.Fill(shape, Linear({0, g.y - 32}, {0, g.y + 32}, {{0.0f, glyph}, {1.0f, Darker(glyph, 0.07f)}}));
    } else {
        const Sdf body = Cached(PhoneGlyph(g), S, S);
        const Sdf marks = Cached(ShakeGlyph(g), S, S);
        // Phone and marks cast one shadow as a union; separate shadows would darken where they
        // overlap.
        DropShadow(img, Union(body, marks), {1.5f, 3}, 2, 0.45f, glyphShade);
        img.Fill(Union(body, marks),
                 Linear({0, g.y - 34}, {0, g.y + 34}, {{0.0f, glyph}, {1.0f, Darker(glyph, 0.07f)}}));
        // Close to the colour of the disc, so the screen looks like a hole in the white phone.
        const Color screen = on ? Lighter(disc, 0.15f) : Hex(0xA7ADB6);
        img.Fill(Rect(g.x - 13, g.y - 26, g.x + 13, g.y + 20, 3), Solid(screen));
        img.Fill(Rect(g.x - 13, g.y - 26, g.x + 13, g.y - 8, 3), Solid({1, 1, 1, 1}), 0.25f);
        // The dot spans 23.8 to 30.2 below g, between the screen's end at 20 and the phone's end
        // at 34.
        img.Fill(Circle({g.x, g.y + 27}, 3.2f), Solid(screen));
    }
    if (!on) {
        // Painted last so that it crosses the finished glyph. The white shape, 4 pixels larger,
        // goes under the red one and separates it from the grey button.
        const Sdf slash = Cached(Capsule(c + Vec2{-44, -44}, c + Vec2{44, 44}, 7), S, S);
        DropShadow(img, Offset(slash, 4), {1, 3}, 2, 0.35f);
        img.Fill(Offset(slash, 4), Solid({1, 1, 1, 1}));
        img.Fill(slash, Linear({0, c.y - 44}, {0, c.y + 44}, {{0.0f, Hex(0xFF5A4F)}, {1.0f, Hex(0xD9262C)}}));
    }
    return img;
}

// ---- workshop controls ----

// A white glyph with a soft shade below it, for the face of a round button.
void Glyph(Image& img, const Sdf& shape, Color shade, float top, float bottom) {
    DropShadow(img, shape, {1.5f, 3.5f}, 2, 0.45f, shade);
    // top and bottom are image rows, not offsets within the shape. They should match the shape's
    // extent, or only part of the gradient shows.
    img.Fill(shape, Linear({0, top}, {0, bottom}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xE4EEFA)}}));
}

Image HomeIcon() {
    constexpr int S = 128;
    Image img(S, S);
    const Sdf roof = Offset(Polygon({{64, 22}, {106, 60}, {22, 60}}), 5);
    const Sdf walls = Rect(34, 54, 94, 100, 6);
    // Ends at 101, one pixel below the walls, so the cut opens through the bottom edge and leaves
    // no thin line there.
    const Sdf door = Rect(55, 72, 73, 101, 4);
    // Its lower end lies inside the roof slope, so the union shows no gap under it.
    const Sdf chimney = Rect(84, 26, 96, 50, 2);
    const Sdf house = Cached(Subtract(Union({roof, walls, chimney}), door), S, S);
    Glyph(img, house, Hex(0x0E3F7A), 20, 102);
    return img;
}

Image RowsIcon() {
    constexpr int S = 128;
    Image img(S, S);
    // Up and down along a stem, between two rows of the board.
    const Sdf stem = Capsule({64, 36}, {64, 92}, 7);
    const Sdf up = Offset(Polygon({{64, 14}, {88, 42}, {40, 42}}), 4);
    const Sdf down = Offset(Polygon({{40, 86}, {88, 86}, {64, 114}}), 4);
    // With a radius of 4.5 the upper bar starts at 47.5, just below the upper arrow head, which
    // ends at 46 after its offset.
    const Sdf rows = Union(Capsule({20, 52}, {38, 52}, 4.5f), Capsule({20, 76}, {38, 76}, 4.5f));
    const Sdf rowsRight = Union(Capsule({90, 52}, {108, 52}, 4.5f), Capsule({90, 76}, {108, 76}, 4.5f));
    const Sdf glyph = Cached(Union({stem, up, down, rows, rowsRight}), S, S);
    Glyph(img, glyph, Hex(0x0E3F7A), 12, 116);
    return img;
}

Image TurnIcon() {
    constexpr int S = 128;
    Image img(S, S);
    // Most of a circle, clockwise, with the arrow head where it ends.
    const Vec2 c{64, 66};
    // The arc is given by its middle angle (45 degrees) and its reach to either side (about 140),
    // so it covers some 281 degrees and leaves a gap of 79.
    const Sdf arc = Arc(c, 34, kPi * 0.25f, kPi * 0.78f, 8);
    // Must repeat the angles passed to Arc, or the head comes loose from the stroke. The result is
    // about -95 degrees, nearly straight up, which puts tip close to (61, 32).
    const float end = kPi * 0.25f - kPi * 0.78f;  // the arc's counter-clockwise end on screen
    const Vec2 tip = c + Vec2{std::cos(end), std::sin(end)} * 34.0f;
    const Vec2 along = Vec2{-std::sin(end), std::cos(end)};  // clockwise direction at the end
    const Vec2 out = Vec2{std::cos(end), std::sin(end)};
    const Sdf head =
        Offset(Polygon({tip - along * 22.0f, tip + out * 20.0f + along * 6.0f, tip - out * 20.0f + along * 6.0f}), 3);
    const Sdf glyph = Cached(Union(arc, head), S, S);
    Glyph(img, glyph, Hex(0x0E3F7A), 20, 112);
    return img;
}

Image SpeedIcon() {
    constexpr int S = 128;
    Image img(S, S);
    GlossyLook look;
    look.outline = 5, look.bevel = 7, look.glossInset = 5, look.shadowOffset = {2, 4}, look.shadowBlur = 3;
    look.outlineColor = Hex(0x7A3A00);
    const Sdf bolt =
        Cached(Offset(Polygon({{74, 10}, {30, 70}, {60, 70}, {50, 118}, {98, 52}, {67, 52}, {82, 10}}), 3), S, S);
    GlossyBody(img, bolt, Hex(0xFFC21A), look);
    return img;
}

// The speed meter's trough and its fill: 9-slice capsules with 30-pixel borders (the rounded
// ends), uniform between them.
Image MeterBack() {
    constexpr int W = 240, H = 64;
    Image img(W, H);
    const Sdf trough = Cached(Rect(3, 3, W - 3, H - 3, 29), W, H);
    img.Fill(trough, Solid(Hex(0x1B1626, 0.78f)));
    // The hollow is shrunk by 5 and moved down by 3, which leaves a dark rim of 8 pixels at the
    // top, 5 at the ends and 2 at the bottom, like a shadow cast into the trough.
    img.Fill(Subtract(trough, Translate(Offset(trough, -5), {0, 3})), Solid(Hex(0x000000)), 0.30f);
    img.Fill(Edge(Offset(trough, -1.2f), 1.4f), Solid({1, 1, 1, 1}), 0.35f);
    return img;
}

Image MeterFill() {
    constexpr int W = 240, H = 64;
    Image img(W, H);
    // Inset 7 against the trough's 3 on a canvas of the same size, so a 4 pixel rim of the trough
    // shows around a full bar when both are drawn at the same place.
    const Sdf bar = Cached(Rect(7, 7, W - 7, H - 7, 25), W, H);
    const Color base = Hex(0xFFB21F);
    img.Fill(bar, Solid(OutlineFor(base)));
    const Sdf face = Cached(Rect(10, 10, W - 10, H - 10, 22), W, H);
    img.Fill(face, Linear({0, 10}, {0, H - 10.0f},
                          {{0.0f, Lighter(base, 0.35f)}, {0.5f, base}, {1.0f, Darker(Hex(0xFF7A1A), 0.05f)}}));
    // The rounded ends finish 22 + 7 = 29 pixels from the sides, inside the 30 pixel borders.
    img.Fill(Rect(22, 14, W - 22, 28, 7), Linear({0, 14}, {0, 28}, {{0.0f, {1, 1, 1, 0.75f}}, {1.0f, {1, 1, 1, 0.15f}}}));
    return img;
}

}  // namespace

void PaintGoButton(Image& img, Vec2 c, float r) {
    const Color green = Hex(0x38D14A);
    // Painted before the button, so only the part outside the disc remains visible. The blur grows
    // with r: 140 gives 12 pixels.
    Glow(img, Circle(c, r * 1.04f), std::max(3, static_cast<int>(r * 0.09f)), Hex(0x8DFF6E), 0.85f);
    // The last argument turns the drop shadow off, as it would darken the glow.
    RoundButton(img, c, r, green, false);
    // A thin bright ring inside the face, like the rim of an arcade button.
    const float inner = r - std::max(4.0f, r * 0.075f);
    // The offset of 0.045 r is half of RoundButton's lip, and inner repeats its formula. Both must
    // follow changes there, or the ring is no longer concentric with the face.
    img.Fill(Edge(Circle(c - Vec2{0, r * 0.045f}, inner * 0.80f), std::max(1.0f, r * 0.012f)), Solid(Hex(0xC8FFB0)),
             0.55f);
}

void PaintRoundButton(Image& img, Vec2 centre, float radius, Color base, bool shadow) {
    RoundButton(img, centre, radius, base, shadow);
}

void PaintGlyph(Image& img, const Sdf& shape, Color shade, float top, float bottom) {
    Glyph(img, shape, shade, top, bottom);
}

void PaintHand(Image& img, Vec2 wrist, float size, float angle) {
    const int w = img.width(), h = img.height();
    // The hand is drawn in its own frame: wrist at the origin, finger up (-y), one unit tall.
    const auto place = [&](const Sdf& local) -> Sdf {
        // Takes an image point back into the hand's frame by undoing the move, the turn and the
        // scale. The distance is multiplied by size again because offsets and outlines are in
        // pixels. Capturing by value matters: the returned shape is used after the lambda's
        // argument is gone. size must not be 0.
        return [=](Vec2 p) { return local(Rotated(p - wrist, -angle) / size) * size; };
    };
    const Sdf finger = place(Capsule({-0.07f, -0.50f}, {-0.07f, -0.93f}, 0.088f));
    // Reaches up to -0.53, past the lower end of the finger at -0.50, so the finger grows out of
    // the fist without a gap.
    const Sdf fist = place(Box({0.03f, -0.34f}, {0.215f, 0.19f}, 0.13f));
    const Sdf curled[3] = {place(Capsule({0.07f, -0.445f}, {0.19f, -0.445f}, 0.068f)),
                           place(Capsule({0.07f, -0.318f}, {0.20f, -0.318f}, 0.068f)),
                           place(Capsule({0.07f, -0.196f}, {0.18f, -0.196f}, 0.064f))};
    const Sdf thumb = place(Capsule({-0.20f, -0.17f}, {0.05f, -0.36f}, 0.078f));
    const Sdf cuff = place(Box({0.02f, -0.075f}, {0.205f, 0.075f}, 0.03f));
    const Sdf sleeve = place(Box({0.02f, 0.02f}, {0.19f, 0.06f}, 0.0f));
    // At size 204 the factor is 0.88, so the 6 pixel outline becomes about 5.3.
    const float px = size / 232.0f;  // line widths are tuned at 232 pixels tall
    // The union gives the whole hand one shadow and one thick outer outline. The parts painted
    // later add only thin lines where they meet.
    const Sdf all = Cached(Union({finger, fist, curled[0], curled[1], curled[2], thumb, cuff, sleeve}), w, h);
    const Color skin = Hex(0xFFC9A0), edge = Hex(0x7A3B27);
    DropShadow(img, Offset(all, 6 * px), {4 * px, 7 * px}, static_cast<int>(5 * px), 0.30f);
    img.Fill(Offset(all, 6 * px), Solid(edge));
    GlossyLook look;
    // The shadow is off because each part would otherwise cast one onto the parts already painted.
    look.shadow = false, look.outline = 2.4f * px, look.outlineColor = edge, look.bevel = 10 * px;
    look.bevelStrength = 0.30f, look.gloss = 0.35f, look.glossInset = 5 * px, look.specular = 0.0f;
    look.gradient = 0.06f;
    // The order from here on is back to front: the fist covers the finger's root, the curled
    // fingers and the thumb lie on the fist, and the cuff covers the wrist and the sleeve's upper
    // edge.
    GlossyBody(img, Cached(sleeve, w, h), Hex(0x3D8BFF), look);
    GlossyBody(img, Cached(finger, w, h), skin, look);
    GlossyBody(img, Cached(fist, w, h), skin, look);
    for (const Sdf& c : curled) GlossyBody(img, Cached(c, w, h), skin, look);
    GlossyBody(img, Cached(thumb, w, h), skin, look);
    GlossyBody(img, Cached(cuff, w, h), Hex(0xF4F7FB), look);
    // The nail near the finger tip.
    const Sdf nail = place(Box({-0.07f, -0.875f}, {0.05f, 0.06f}, 0.045f));
    // Comes after all the parts, since the finger's body would cover it.
    img.Fill(nail, Solid(Hex(0xFFE2CF)));
    img.Fill(Edge(nail, 0.7f * px), Solid(Darker(skin, 0.25f)), 0.8f);
    // Clipping to the nail keeps the highlight from spilling onto the skin.
    img.Fill(Intersect(nail, place(Box({-0.085f, -0.895f}, {0.02f, 0.03f}, 0.02f))), Solid({1, 1, 1, 1}), 0.7f);
}

void AddUiPictures(std::vector<Picture>& out) {
    // Width and height must equal what the painter returns, because main counts a mismatch as a
    // failure and does not save the picture. The false is the opaque flag passed on to Save. The
    // borders named in the text are information only and change nothing in the painting.
    out.push_back({"UI/btn_green.png", 480, 160, "wide glossy green button (9-slice, borders 48)", false,
                   [] { return WideButton(Hex(0x46C93A)); }});
    out.push_back({"UI/btn_orange.png", 480, 160, "wide glossy orange button (9-slice, borders 48)", false,
                   [] { return WideButton(Hex(0xFF9A1F)); }});
    out.push_back({"UI/btn_blue.png", 480, 160, "wide glossy blue button (9-slice, borders 48)", false,
                   [] { return WideButton(Hex(0x2D9CFF)); }});
    out.push_back({"UI/btn_round_blue.png", 160, 160, "round glossy blue button", false, RoundBlueButton});
    out.push_back(
        {"UI/panel.png", 640, 640, "cream rounded card with a soft shadow (9-slice, borders 64)", false, Panel});
    out.push_back({"UI/panel_header.png", 600, 140, "red ribbon banner for a panel title", false, PanelHeader});
    out.push_back({"UI/pill.png", 600, 120, "dark translucent capsule behind tips", false, Pill});
    out.push_back({"UI/icon_gear.png", 128, 128, "settings gear", false, GearIcon});
    out.push_back({"UI/icon_close.png", 112, 112, "white cross on a red round button", false, CloseIcon});
    out.push_back({"UI/icon_hand.png", 256, 256, "cartoon hand pointing up", false, HandIcon});
    out.push_back({"UI/icon_go.png", 360, 360, "face of the GO button: glowing green disc, no text", false, GoIcon});
    out.push_back({"UI/go_ring.png", 360, 360, "light green ring for the GO pulse", false, GoRing});
    out.push_back({"UI/star_have.png", 128, 128, "golden glossy star (earned)", false, [] { return StarIcon(true); }});
    out.push_back(
        {"UI/star_nohave.png", 128, 128, "grey sunken star (not earned)", false, [] { return StarIcon(false); }});
    out.push_back({"UI/fx_sparkle.png", 64, 64, "soft four-point sparkle", false, Sparkle});
    out.push_back({"UI/white.png", 8, 8, "solid white", false, WhiteSquare});
    out.push_back({"UI/circle_soft.png", 64, 64, "soft white disc for shadows and glows", false, SoftCircle});
    out.push_back({"UI/icon_home.png", 128, 128, "white house (leave to the lobby), for a round button", false, HomeIcon});
    out.push_back({"UI/icon_rows.png", 128, 128, "white up-and-down arrow between rows (step the board)", false,
                   RowsIcon});
    out.push_back({"UI/icon_turn.png", 128, 128, "white turning arrow (turn the board)", false, TurnIcon});
    out.push_back({"UI/icon_speed.png", 128, 128, "golden glossy lightning bolt (the speed meter)", false, SpeedIcon});
    out.push_back({"UI/meter_back.png", 240, 64, "dark translucent trough of the speed meter (9-slice, borders 30)",
                   false, MeterBack});
    out.push_back({"UI/meter_fill.png", 240, 64, "glossy orange fill of the speed meter (9-slice, borders 30)", false,
                   MeterFill});
    // The lambdas fix the two arguments, as a painter is called with none. The files ending in _A
    // hold the off state.
    out.push_back({"SetUp/T_Sound.png", 160, 160, "sound on: white speaker with waves on an orange disc", false,
                   [] { return SwitchIcon(true, true); }});
    out.push_back({"SetUp/T_Sound_A.png", 160, 160, "sound off: greyed speaker with a red slash", false,
                   [] { return SwitchIcon(true, false); }});
    out.push_back({"SetUp/T_ZhengDong.png", 160, 160, "vibration on: white phone with shake marks on a blue disc",
                   false, [] { return SwitchIcon(false, true); }});
    out.push_back({"SetUp/T_ZhengDong_A.png", 160, 160, "vibration off: greyed phone with a red slash", false,
                   [] { return SwitchIcon(false, false); }});
}

}  // namespace artgen
