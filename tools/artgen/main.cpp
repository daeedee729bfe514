// artgen: paints every picture of the game and writes them as PNG files.
//
//   artgen OUT_DIR [--only TEXT] [--sheet FILE] [--cell PIXELS] [--list]
// OUT_DIR is the game's assets/Textures folder; besides the pictures it gets artgen.manifest.json,
// the list of every picture with its size (the content tests read it). --only paints the
// pictures whose path contains TEXT; --sheet also writes a contact sheet of everything painted,
// each picture fitted into a cell of --cell pixels (96, about a piece's size on a phone); --list
// prints the picture table (Markdown) instead of painting.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <stb/stb_easy_font.h>

#include "Pictures.h"
#include "Styles.h"
#include "common/Manifest.h"

namespace {

using namespace artgen;

// Draws a label with the tiny built-in bitmap font (contact sheet only; no picture has text).
void Label(Image& img, int x, int y, const std::string& text, Color color) {
    static char buffer[64000];
    std::string copy = text;
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof(buffer));
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        const float* quad = v + q * 16;  // four vertices of x, y, z and a packed colour
        const int x0 = x + static_cast<int>(quad[0]), y0 = y + static_cast<int>(quad[1]);
        const int x1 = x + static_cast<int>(quad[8]), y1 = y + static_cast<int>(quad[9]);
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px)
                if (px >= 0 && py >= 0 && px < img.width() && py < img.height()) img.Over(px, py, color, 1.0f);
    }
}

Image ContactSheet(const std::vector<std::pair<const Picture*, Image>>& done, int fit) {
    const int kFit = fit, kCell = fit + 20, kColumns = std::max(1, 1400 / kCell), kLabel = 16;
    const int rows = (static_cast<int>(done.size()) + kColumns - 1) / kColumns;
    Image sheet(kColumns * kCell, rows * (kCell + kLabel));
    sheet.FillAll(Solid(Hex(0x30343C)));
    for (size_t i = 0; i < done.size(); ++i) {
        const auto& [pic, img] = done[i];
        const int cx = static_cast<int>(i % kColumns) * kCell, cy = static_cast<int>(i / kColumns) * (kCell + kLabel);
        const int ox = cx + (kCell - kFit) / 2, oy = cy + (kCell - kFit) / 2;
        // A plain mid-grey card: light and dark art both show against it.
        for (int y = 0; y < kFit; ++y)
            for (int x = 0; x < kFit; ++x) sheet.Set(ox + x, oy + y, Hex(0xA9AFB8));
        const float scale = std::min(static_cast<float>(kFit) / img.width(), static_cast<float>(kFit) / img.height());
        const int w = std::max(1, static_cast<int>(img.width() * scale)),
                  h = std::max(1, static_cast<int>(img.height() * scale));
        sheet.Draw(img, ox + (kFit - w) / 2, oy + (kFit - h) / 2, w, h);
        std::string name = pic->path.substr(pic->path.find('/') + 1);
        const size_t fits = static_cast<size_t>(kCell / 6);
        if (name.size() > fits) name = name.substr(0, fits - 1) + "~";
        Label(sheet, cx + 8, cy + kCell - 2, name, Hex(0xE8ECF2));
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, only, sheetPath;
    bool list = false;
    int cell = 96;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--sheet" && i + 1 < argc)
            sheetPath = argv[++i];
        else if (arg == "--cell" && i + 1 < argc)
            cell = std::clamp(std::atoi(argv[++i]), 16, 1024);
        else if (arg == "--list")
            list = true;
        else if (outDir.empty())
            outDir = arg;
        else {
            std::fprintf(stderr, "artgen: unexpected argument '%s'\n", arg.c_str());
            return 2;
        }
    }
    if (outDir.empty() && !list) {
        std::fprintf(stderr, "usage: artgen OUT_DIR [--only TEXT] [--sheet FILE] [--cell PIXELS] [--list]\n");
        return 2;
    }

    std::vector<Picture> pictures;
    AddUiPictures(pictures);
    AddResultPictures(pictures);
    AddPiecePictures(pictures);
    AddScenePictures(pictures);
    AddSplashPictures(pictures);

    if (list) {
        std::printf("| Picture | Size | What it shows |\n|---|---|---|\n");
        for (const Picture& p : pictures)
            std::printf("| `%s` | %dx%d | %s |\n", p.path.c_str(), p.width, p.height, p.about.c_str());
        return 0;
    }

    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    std::set<std::string> paths;
    std::vector<nlohmann::json> entries;
    for (const Picture& p : pictures) {
        paths.insert(p.path);
        entries.push_back({{"path", p.path}, {"width", p.width}, {"height", p.height}});
    }
    manifest::RemoveNoLongerWritten(outDir, "artgen", paths);

    std::vector<std::pair<const Picture*, Image>> done;
    int failures = 0;
    for (const Picture& p : pictures) {
        if (!only.empty() && p.path.find(only) == std::string::npos) continue;
        Image img = p.paint();
        if (img.width() != p.width || img.height() != p.height || !img.AnyVisible()) {
            std::fprintf(stderr, "artgen: %s came out %dx%d or empty (expected %dx%d)\n", p.path.c_str(), img.width(),
                         img.height(), p.width, p.height);
            ++failures;
            continue;
        }
        const std::filesystem::path file = std::filesystem::path(outDir) / p.path;
        std::filesystem::create_directories(file.parent_path());
        if (!img.Save(file.string(), p.opaque)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-40s %4dx%-4d %7ju bytes\n", p.path.c_str(), p.width, p.height,
                    static_cast<uintmax_t>(std::filesystem::file_size(file)));
        done.emplace_back(&p, std::move(img));
    }
    if (!manifest::Write(outDir, "artgen", entries)) {
        std::fprintf(stderr, "artgen: cannot write the manifest into %s\n", outDir.c_str());
        ++failures;
    }
    if (!sheetPath.empty() && !done.empty()) {
        const std::filesystem::path sheetDir = std::filesystem::path(sheetPath).parent_path();
        if (!sheetDir.empty()) std::filesystem::create_directories(sheetDir, error);
        if (!ContactSheet(done, cell).Save(sheetPath, true)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", sheetPath.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
