// Text layout and rasterisation on SDL2_ttf. Two fonts are open, one for fills and one for
// outlines, each set to the size and style a text asks for: a font opened per size, as texts
// come in many sizes, costs about a tenth of a megabyte of face data each.
#include "engine/backend/sdl/TextRaster.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Caps each side of the image; BlitAlpha drops pixels that fall beyond it. At the cap the
// two-channel buffer takes 32 MiB.
constexpr int kMaxImageSide = 4096;

// Decodes the code point at s[i] and advances i (a broken byte reads as U+FFFD).
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    // Reading past the end yields 0, which is no continuation byte, so a sequence cut off by the
    // end of the string takes the U+FFFD path below.
    auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    unsigned c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. For E5 85 B3 it leaves 5, and the loop makes 0x145, then 0x5173.
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            // Stops at the offending byte so that it is decoded afresh on the next call. At least
            // one byte is consumed, so callers' loops always advance, and i never passes the end.
            i += size_t(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

// Characters of scripts written without spaces: a line may break before or after any of them.
bool IsWide(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation never starts a line.
bool NoLineStart(uint32_t c) {
    switch (c) {
        case '!': case ',': case '.': case '?': case ';': case ':': case ')': case ']': case '}': case '%':
        case 0xFF01: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF09: case 0xFF3D:
        case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011:
        case 0x2026: case 0x2014: case 0xFF5E:
            return true;
        default:
            return false;
    }
}

std::string TrimSpaces(std::string s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Opening at the end makes tellg the file's size. A file that cannot be opened counts as empty.
bool NonEmptyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in && in.tellg() > 0;
}

// Copies the alpha of a rendered line into one channel of the image at (x, y), keeping the
// larger coverage where lines touch.
void BlitAlpha(SDL_Surface* src, TextImage& img, int x, int y, int channel) {
    if (!src) return;
    SDL_Surface* s = src;
    // The loop below reads each pixel as one 32-bit value, so other pixel sizes are converted
    // first. The alpha mask and shift then come from the surface actually read.
    if (src->format->BytesPerPixel != 4) s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const uint32_t amask = s->format->Amask;
    const int ashift = s->format->Ashift;
    for (int row = 0; row < s->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= img.height) continue;
        // Rows are stepped by pitch, since a surface may pad them beyond width times four bytes.
        const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < s->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= img.width) continue;
            auto a = uint8_t((px[col] & amask) >> ashift);
            // The channels are interleaved: in an image 100 wide, channel 1 of pixel (3, 2) is at
            // (2 * 100 + 3) * 2 + 1 = 407.
            uint8_t& dst = img.coverage[(size_t(ty) * size_t(img.width) + size_t(tx)) * 2 + size_t(channel)];
            dst = std::max(dst, a);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // Only the converted copy is freed here; src stays the caller's to free.
    if (s != src) SDL_FreeSurface(s);
}

}  // namespace

std::vector<std::string> FontCandidates() {
    std::vector<std::string> list;
    if (const char* env = std::getenv("STAMPSHOP_FONT"); env && *env) list.emplace_back(env);
    for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                          "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
                          "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        list.emplace_back(p);
    return list;
}

// Owns the SDL_ttf start-up and both fonts, which open on first use and stay open. An empty path
// means that no font is usable.
struct TextRaster::Impl {
    bool ttfStarted = false;
    // The font is read from its file as glyphs are needed, not held whole: a CJK font is several
    // megabytes of which a game's texts touch a small part.
    std::string path;
    // Remembers what the open font is set to, so that Font calls SDL_ttf only for a change;
    // changing the size clears its glyph cache. The defaults match a freshly opened font.
    struct Slot {
        TTF_Font* font = nullptr;
        int size = 0, outline = 0;
        bool bold = false;
    };
    Slot fill, stroke;

    // Fonts must be closed before TTF_Quit, which is called only to balance a TTF_Init that
    // succeeded.
    ~Impl() {
        for (Slot* slot : {&fill, &stroke})
            if (slot->font) TTF_CloseFont(slot->font);
        if (ttfStarted) TTF_Quit();
    }

    // The fill font (outline 0) or the outline font, set to this size and style.
    TTF_Font* Font(int size, bool bold, int outline) {
        // Render holds a fill and an outline font at once. With a single slot both pointers would
        // be the same font, carrying whichever outline was set last.
        Slot& slot = outline > 0 ? stroke : fill;
        if (!slot.font) {
            SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
            slot.font = rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;  // closes rw with the font
            if (!slot.font) {
                log::Error("Text: the font " + path + " does not open at size " + std::to_string(size) + ": " + TTF_GetError());
                return nullptr;
            }
            slot.size = size;
        } else if (slot.size != size) {
            // The recorded size changes only on success, so after a failure the next request for
            // this size tries again.
            if (TTF_SetFontSize(slot.font, size) != 0) {
                log::Error("Text: the font " + path + " does not take the size " + std::to_string(size) + ": " + TTF_GetError());
                return nullptr;
            }
            slot.size = size;
        }
        if (slot.bold != bold) TTF_SetFontStyle(slot.font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        slot.bold = bold;
        if (slot.outline != outline) TTF_SetFontOutline(slot.font, outline);
        slot.outline = outline;
        return slot.font;
    }

    int Width(TTF_Font* font, const std::string& s) {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // Greedy line filling: breaks at the last opportunity before the line overflows; a run
    // without any opportunity is cut where it overflows.
    void Wrap(TTF_Font* font, const std::string& paragraph, int maxWidth, std::vector<std::string>& out) {
        std::string line;
        size_t lastBreak = std::string::npos;
        uint32_t prev = 0;
        for (size_t i = 0; i < paragraph.size();) {
            size_t start = i;
            uint32_t c = NextCodePoint(paragraph, i);
            std::string bytes = paragraph.substr(start, i - start);
            // lastBreak is a byte offset into line, just before c. With "ab cd", reaching 'c' sets
            // it to 3; if 'd' then overflows, "ab" is output and "cd" carries on.
            if (!line.empty() && !NoLineStart(c) && (IsWide(c) || IsWide(prev) || prev == ' ')) lastBreak = line.size();
            std::string candidate = line + bytes;
            // Spaces never cause a break, as those at a line's end are trimmed. An empty line
            // accepts any character, so one wider than maxWidth still gets placed.
            if (c != ' ' && !line.empty() && Width(font, candidate) > maxWidth) {
                if (lastBreak != std::string::npos && lastBreak > 0) {
                    std::string head = TrimSpaces(line.substr(0, lastBreak));
                    std::string tail = line.substr(lastBreak);
                    size_t a = tail.find_first_not_of(' ');
                    out.push_back(head);
                    line = (a == std::string::npos ? std::string() : tail.substr(a)) + bytes;
                } else {
                    out.push_back(TrimSpaces(line));
                    line = bytes;
                }
                // The offset belonged to the line just output. The carried tail holds no later
                // opportunity, or lastBreak would have pointed to it.
                lastBreak = std::string::npos;
            } else {
                line = std::move(candidate);
            }
            prev = c;
        }
        // Runs for an empty paragraph too, so a blank line in the text keeps its place.
        out.push_back(TrimSpaces(line));
    }
};

TextRaster::TextRaster() : impl_(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        log::Error(std::string("Text: the font renderer does not start: ") + TTF_GetError());
        return;
    }
    impl_->ttfStarted = true;
    for (const std::string& candidate : FontCandidates()) {
        if (!NonEmptyFile(candidate)) continue;
        // Font opens whatever path names, so path is set before the attempt and cleared after a
        // failed one; if every candidate fails, available() stays false.
        impl_->path = candidate;
        if (impl_->Font(32, false, 0)) break;
        impl_->path.clear();
    }
    if (impl_->path.empty())
        log::Error("Text: no font found (install fonts-wqy-microhei or set STAMPSHOP_FONT); texts are not drawn");
    else if (!Covers("关卡"))
        log::Warning("Text: the font " + impl_->path + " has no Chinese characters (install fonts-wqy-microhei)");
    else
        log::Info("Text: font " + impl_->path);
}

TextRaster::~TextRaster() = default;

bool TextRaster::available() const { return !impl_->path.empty(); }
const std::string& TextRaster::fontPath() const { return impl_->path; }

// Sets the fill font to size 32, regular; Render asks for its own size and style again. Empty text
// counts as covered once a font is available.
bool TextRaster::Covers(const std::string& utf8) {
    TTF_Font* font = available() ? impl_->Font(32, false, 0) : nullptr;
    if (!font) return false;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t c = NextCodePoint(utf8, i);
        if (c != '\n' && c != '\r' && !TTF_GlyphIsProvided32(font, c)) return false;
    }
    return true;
}

TextImage TextRaster::Render(const std::string& utf8, const TextRasterStyle& style) {
    TextImage img;
    if (!available() || utf8.empty()) return img;
    int size = std::clamp(style.pixelSize, 1, 512);
    int outline = std::max(0, style.outline);
    TTF_Font* fill = impl_->Font(size, style.bold, 0);
    // Null when there is no outline or its font fails; the text is then drawn with its fill only.
    TTF_Font* stroke = outline > 0 ? impl_->Font(size, style.bold, outline) : nullptr;
    if (!fill) return img;

    // Paragraphs at "\n" (a "\r" before it is dropped), each wrapped to the width.
    size_t from = 0;
    // The test is <= so that text ending in "\n" yields a last empty line: for "a\n" the final
    // pass starts at 2, the size, and adds "".
    while (from <= utf8.size()) {
        size_t nl = utf8.find('\n', from);
        std::string paragraph = utf8.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (style.wrapWidth > 0)
            impl_->Wrap(fill, paragraph, std::max(1, style.wrapWidth - 2 * outline), img.lines);
        else
            img.lines.push_back(paragraph);
        if (nl == std::string::npos) break;
        from = nl + 1;
    }

    std::vector<int> widths;
    int widest = 0;
    for (const auto& line : img.lines) {
        widths.push_back(impl_->Width(fill, line));
        widest = std::max(widest, widths.back());
    }
    const int lineSkip = std::max(1, TTF_FontLineSkip(fill));
    const int fontHeight = std::max(1, TTF_FontHeight(fill));
    img.outline = outline;
    img.width = std::min(kMaxImageSide, widest + 2 * outline);
    // Three lines with a skip of 40, a font height of 38 and an outline of 2 give 2 * 40 + 38 + 4
    // = 122. At least one line exists by now, so the subtraction cannot wrap.
    img.height = std::min(kMaxImageSide, int(img.lines.size() - 1) * lineSkip + fontHeight + 2 * outline);
    // With nothing but blank lines the width is 0 and no coverage is allocated, though lines,
    // outline and height are filled in.
    if (widest == 0) {
        img.width = 0;
        return img;
    }
    img.coverage.assign(size_t(img.width) * size_t(img.height) * 2, 0);

    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < img.lines.size(); ++i) {
        const std::string& line = img.lines[i];
        if (line.empty()) continue;
        int y = outline + int(i) * lineSkip;
        if (y >= img.height) break;
        int slack = widest - widths[i];
        // A 200-pixel line under a widest of 300 has a slack of 100: left adds 0, right 100, and
        // any other value centres it with 50.
        int x = outline + (style.horizontal == 0 ? 0 : style.horizontal == 2 ? slack : slack / 2);
        if (stroke) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(stroke, line.c_str(), white);
            // The outlined rendering extends by the outline on each side, so shifting it up and
            // left by that much lines it up with the fill.
            BlitAlpha(s, img, x - outline, y - outline, 1);
            SDL_FreeSurface(s);
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(fill, line.c_str(), white);
        BlitAlpha(s, img, x, y, 0);
        SDL_FreeSurface(s);
    }
    return img;
}

}  // namespace engine
