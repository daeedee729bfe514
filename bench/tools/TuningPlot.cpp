/*
 * Paints a chart in memory, pixel by pixel on the CPU, and passes the finished RGBA buffer to the
 * PNG writer. WriteStarsPlot turns levels and stars into pixel positions with two small functions
 * and calls the canvas's shapes, which all end in one blending routine that clips at the edges.
 * What is painted later covers what was there, so the order is part of the result: bands, grid,
 * axes, whiskers, lines with dots, legend. Text is built from filled rectangles looked up in a
 * constant glyph table.
 */
#include "tools/TuningPlot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/render/Texture.h"

namespace tuning {

namespace {

// 5x7 glyphs, rows from the top; '#' is ink.
const std::map<char, const char*>& Glyphs() {
    // Text reads index row * 5 + col, up to 34, so a glyph must have 35 characters or the read
    // runs past its end. The blank has to stay in the table, as it stands in for characters that
    // are missing.
    static const std::map<char, const char*> g = {
        {'0', " ### #   ##  ### # ###  ##   # ### "}, {'1', "  #   ##    #    #    #    #   ### "},
        {'2', " ### #   #    #   #   #   #   #####"}, {'3', "#####   #   #     #     ##   # ### "},
        {'4', "   #   ##  # # #  # #####   #    # "}, {'5', "######    ####     #    ##   # ### "},
        {'6', "  ##  #   #    #### #   ##   # ### "}, {'7', "#####    #   #   #   #    #    #   "},
        {'8', " ### #   ##   # ### #   ##   # ### "}, {'9', " ### #   ##   # ####    #   #  ##  "},
        {'A', " ### #   ##   #######   ##   ##   #"}, {'B', "#### #   ##   ##### #   ##   ##### "},
        {'C', " ### #   ##    #    #    #   # ### "}, {'D', "###  #  # #   ##   ##   ##  # ###  "},
        {'E', "######    #    #### #    #    #####"}, {'F', "######    #    #### #    #    #    "},
        {'G', " ### #   ##    # ####   ##   # ####"}, {'H', "#   ##   ##   #######   ##   ##   #"},
        {'I', " ###   #    #    #    #    #   ### "}, {'J', "  ###   #    #    #    # #  #  ##  "},
        {'K', "#   ##  # # #  ##   # #  #  # #   #"}, {'L', "#    #    #    #    #    #    #####"},
        {'M', "#   ### ### # ## # ##   ##   ##   #"}, {'N', "#   ##   ###  ## # ##  ###   ##   #"},
        {'O', " ### #   ##   ##   ##   ##   # ### "}, {'P', "#### #   ##   ##### #    #    #    "},
        {'Q', " ### #   ##   ##   ## # ##  #  ## #"}, {'R', "#### #   ##   ##### # #  #  # #   #"},
        {'S', " #####    #     ###     #    ##### "}, {'T', "#####  #    #    #    #    #    #  "},
        {'U', "#   ##   ##   ##   ##   ##   # ### "}, {'V', "#   ##   ##   ##   ##   # # #   #  "},
        {'W', "#   ##   ##   ## # ## # ## # # # # "}, {'X', "#   ##   # # #   #   # # #   ##   #"},
        {'Y', "#   ##   # # #   #    #    #    #  "}, {'Z', "#####    #   #   #   #   #    #####"},
        {' ', "                                   "}, {'.', "                          ##   ##  "},
        {',', "                     ##    #   #   "}, {':', "      ##   ##        ##   ##       "},
        {'-', "               ####                "}, {'(', "   #   #   #    #    #     #     # "},
        {')', " #     #     #    #    #   #   #   "}, {'/', "    #    #   #   #   #   #    #    "},
        {'%', "##   ##  #   #   #   #   #  ##   ##"}, {'+', "       #    #  #####  #    #       "},
        {'=', "          #####     #####          "},
    };
    return g;
}

// Four bytes a pixel, rows from the top without padding. It starts as opaque white, and Blend
// leaves the fourth byte alone, so the picture stays opaque.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_) * 4, 255) {}
    void Blend(int x, int y, unsigned rgb, float a) {
        // Pixels outside are dropped here, so the shapes may pass boxes that reach over the edge.
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.0f) return;
        a = std::min(1.0f, a);
        uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        const float c[3] = {float((rgb >> 16) & 255), float((rgb >> 8) & 255), float(rgb & 255)};
        // Mixes the old colour with the new by `a`: black at 0.5 over white gives 127.5, rounded
        // to 128.
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(p[i] * (1.0f - a) + c[i] * a));
    }
    // Both corners are painted and may come in either order, so equal corners give one pixel, and
    // a caller with an exclusive end must subtract 1.
    void Rect(int x0, int y0, int x1, int y1, unsigned rgb, float a = 1.0f) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Blend(x, y, rgb, a);
    }
    // A line `width` pixels wide, anti-aliased by its distance from each pixel.
    void Line(float x0, float y0, float x1, float y1, unsigned rgb, float width) {
        const float r = width / 2.0f;
        // The soft edge reaches r + 0.5 from the line; a margin of r + 1 keeps it inside the box.
        const int bx0 = int(std::floor(std::min(x0, x1) - r - 1)), bx1 = int(std::ceil(std::max(x0, x1) + r + 1));
        const int by0 = int(std::floor(std::min(y0, y1) - r - 1)), by1 = int(std::ceil(std::max(y0, y1) + r + 1));
        // The floor on the squared length avoids a division by zero when both ends coincide; the
        // line then becomes a round spot.
        const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-6f, dx * dx + dy * dy);
        for (int y = by0; y <= by1; ++y)
            for (int x = bx0; x <= bx1; ++x) {
                const float px_ = float(x) + 0.5f, py = float(y) + 0.5f;
                // How far along the line its nearest point to the pixel's centre lies. Clamping to
                // 0..1 stops at the ends, which makes them round.
                const float t = std::clamp(((px_ - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f);
                const float ex = x0 + t * dx - px_, ey = y0 + t * dy - py;
                // At width 2.5, r is 1.25: full colour up to 0.75 from the line, 0.75 of it at
                // distance 1, none from 1.75.
                Blend(x, y, rgb, std::clamp(r + 0.5f - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f));
            }
    }
    // The same soft edge as Line: a radius of 3.6 is solid to 3.1 and gone at 4.1.
    void Dot(float cx, float cy, float radius, unsigned rgb) {
        for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
            for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
                Blend(x, y, rgb, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
            }
    }
    // Text in capitals, `scale` pixels a font pixel; returns its width.
    int Text(int x, int y, const std::string& text, unsigned rgb, int scale, bool measureOnly = false) {
        int cx = x;
        for (char ch : text) {
            // toupper is undefined for negative values, which a plain char can hold, hence the
            // cast.
            const auto it = Glyphs().find(char(std::toupper(static_cast<unsigned char>(ch))));
            // An unknown character still takes up a cell, so a UTF-8 character of three bytes
            // leaves three blanks.
            const char* g = it == Glyphs().end() ? Glyphs().at(' ') : it->second;
            if (!measureOnly)
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g[row * 5 + col] == '#') Rect(cx + col * scale, y + row * scale, cx + col * scale + scale - 1, y + row * scale + scale - 1, rgb);
            cx += 6 * scale;
        }
        // Takes off the gap after the last glyph: "LEVEL" at scale 2 is 5 * 12 - 2 = 58. Empty
        // text gives -scale.
        return cx - x - scale;
    }
    // Runs the drawing loop without the drawing, so the measured width can't drift from the
    // painted one.
    int TextWidth(const std::string& text, int scale) { return Text(0, 0, text, 0, scale, true); }
};

}  // namespace

bool WriteStarsPlot(const std::string& file, const std::string& title, const std::vector<PlotSeries>& series,
                    const std::vector<PlotBand>& bands, int levels) {
    const int W = 1280, H = 580, left = 86, right = 28, top = 112, bottom = 86;
    Canvas c(W, H);
    const float plotW = float(W - left - right), plotH = float(H - top - bottom);
    // Half a level of room at each side lets the first and last bands show whole. `levels` must be
    // at least 1, or X divides by zero or runs backwards. With 60 levels, one is 1166 / 60, about
    // 19.4 pixels.
    const float spanLo = 0.5f, spanHi = float(levels) + 0.5f;
    auto X = [&](double level) { return float(left) + float((level - spanLo) / (spanHi - spanLo)) * plotW; };
    // Pixel rows grow downwards, so more stars give a smaller y: 3 stars land near 139, 0 near
    // 467, both clear of the plot's edges at 112 and 494.
    auto Y = [&](double stars) { return float(top) + float((3.25 - stars) / 3.5) * plotH; };  // -0.25 .. 3.25
    const unsigned ink = 0x2B2B2B, grid = 0xDDDDDD;

    c.Text(left, 18, "STARS PER LEVEL", ink, 3);
    c.Text(left, 56, title, 0x55606E, 2);
    // Bands: every other one shaded, each labelled over the plot.
    for (size_t i = 0; i < bands.size(); ++i) {
        const PlotBand& b = bands[i];
        // Drops bands that begin past the chart and empty ones, such as a band whose `last` was
        // left at 0.
        if (b.first > levels || b.last < b.first) continue;
        const float x0 = X(b.first - 0.5), x1 = X(std::min(b.last, levels) + 0.5);
        // Shading goes by the place in the list, and skipped bands count too. The - 1 keeps the
        // inclusive Rect off the next band's first column.
        if (i % 2 == 0) c.Rect(int(x0), top, int(x1) - 1, H - bottom, 0xEEF2F7);
        int tw = c.TextWidth(b.label, 2);
        // A label too wide for its band is left out, so it can't run into its neighbour's.
        if (float(tw) < x1 - x0 - 4) c.Text(int((x0 + x1) / 2) - tw / 2, top - 22, b.label, 0x55606E, 2);
    }
    // Star lines and their numbers.
    for (int s = 0; s <= 3; ++s) {
        const int y = int(Y(s));
        c.Rect(left, y, W - right, y, grid);
        // Digits at scale 2 are 14 pixels high, so 7 up centres them on the line.
        c.Text(left - 22, y - 7, std::to_string(s), ink, 2);
    }
    {
        const std::string label = "STARS";
        // One letter below the other, 18 pixels apart; the column is 4 * 18 + 14 = 86 high, so
        // starting 40 above 1.5 stars roughly centres it.
        for (size_t i = 0; i < label.size(); ++i) c.Text(18, int(Y(1.5)) - 40 + int(i) * 18, label.substr(i, 1), ink, 2);
    }
    // Level ticks every 5.
    for (int level = 1; level <= levels; ++level) {
        const int x = int(X(level));
        const bool major = level == 1 || level % 5 == 0;
        c.Rect(x, H - bottom, x, H - bottom + (major ? 8 : 4), ink);
        if (major) {
            const std::string n = std::to_string(level);
            c.Text(x - c.TextWidth(n, 2) / 2, H - bottom + 14, n, ink, 2);
        }
    }
    c.Text(left + int(plotW / 2) - c.TextWidth("LEVEL", 2) / 2, H - bottom + 40, "LEVEL", ink, 2);
    c.Rect(left, top, left, H - bottom, ink);
    c.Rect(left, H - bottom, W - right, H - bottom, ink);

    // Series: whiskers first, then lines, then dots; each series nudged sideways a little so that
    // three equal values stay three dots.
    const int n = int(series.size());
    for (int k = 0; k < n; ++k) {
        const PlotSeries& s = series[size_t(k)];
        // In levels, not pixels: three series get -0.18, 0 and 0.18, about 3.5 pixels apart on a
        // chart of 60 levels; a single series stays in place. The 2.0 keeps the halves when the
        // count is even.
        const double nudge = (k - (n - 1) / 2.0) * 0.18;
        // Equal lowest and highest values get no whisker.
        for (const PlotPoint& p : s.points)
            if (p.hi > p.lo) c.Line(X(p.level + nudge), Y(p.lo), X(p.level + nudge), Y(p.hi), s.rgb, 1.5f);
    }
    // A second pass over the series, so no whisker lies over another player's line. The nudge must
    // match the first pass, or dots leave their whiskers.
    for (int k = 0; k < n; ++k) {
        const PlotSeries& s = series[size_t(k)];
        const double nudge = (k - (n - 1) / 2.0) * 0.18;
        // Joins points in the order given, so they should come sorted by level; a missing level is
        // bridged by a straight line, and a lone point gets just its dot.
        for (size_t i = 1; i < s.points.size(); ++i) {
            const PlotPoint &a = s.points[i - 1], &b = s.points[i];
            c.Line(X(a.level + nudge), Y(a.mean), X(b.level + nudge), Y(b.mean), s.rgb, 2.5f);
        }
        for (const PlotPoint& p : s.points) c.Dot(X(p.level + nudge), Y(p.mean), 3.6f, s.rgb);
    }
    // Legend, top right beside the title.
    int lx = W - right;
    // Placed from the right edge leftwards, last series first, so the legend reads in the order of
    // the series.
    for (int k = n - 1; k >= 0; --k) {
        const std::string name = series[size_t(k)].name;
        // The 50 is 34 for the line sample and its gap, plus 16 before the next entry: a
        // four-letter name takes 46 + 50 = 96 pixels.
        lx -= c.TextWidth(name, 2) + 50;
        const int ly = 28;
        c.Line(float(lx), float(ly), float(lx + 26), float(ly), series[size_t(k)].rgb, 3.0f);
        c.Dot(float(lx + 13), float(ly), 4.0f, series[size_t(k)].rgb);
        c.Text(lx + 34, ly - 7, name, ink, 2);
    }
    c.Text(left, H - 24, "LINES: MEAN OVER THE SEEDS.  WHISKERS: LOWEST TO HIGHEST.", 0x55606E, 2);
    return engine::WritePng(file, W, H, c.px);
}

}  // namespace tuning
