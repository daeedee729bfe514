// TextRaster: lays out and rasterises UTF-8 text with SDL2_ttf into a two-channel coverage image
// (fill, outline), so that one image serves any colour. Lines break at "\n" and, when wrapping,
// at spaces and between CJK characters (closing punctuation stays with the character before it).
// The font is the first file of FontCandidates() that opens (CJK ones first, a warning if only a
// Latin one is found); without any, nothing is drawn and one error is logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TextRasterStyle {
    int pixelSize = 32;
    bool bold = false;
    int outline = 0;        // outline width in pixels; 0: none
    int wrapWidth = 0;      // > 0: break lines to fit this width
    int horizontal = 1;     // line alignment: 0 left, 1 centre, 2 right
};

struct TextImage {
    int width = 0, height = 0;
    int outline = 0;               // border around the fill on every side
    std::vector<uint8_t> coverage; // 2 bytes a pixel (fill, outline), rows from the top
    std::vector<std::string> lines;
};

// Font files tried in order: $STAMPSHOP_FONT, then the usual places of WenQuanYi Micro Hei and
// other CJK fonts, then a Latin-only fallback.
std::vector<std::string> FontCandidates();

class TextRaster {
public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    bool available() const;
    const std::string& fontPath() const;
    // True if the font has a glyph for every character of the text (no missing-glyph boxes).
    bool Covers(const std::string& utf8);
    // Empty image (width 0) for empty text or when no font is available.
    TextImage Render(const std::string& utf8, const TextRasterStyle& style);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
