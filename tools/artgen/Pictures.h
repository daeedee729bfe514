// The list of the game's pictures: where each is written, its size, what it shows, and the
// function that paints it. Each group of pictures lives in its own file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Raster.h"
#include "Shapes.h"

namespace artgen {

struct Picture {
    std::string path;  // below assets/Textures
    int width;
    int height;
    std::string about;  // one line for the README
    bool opaque;        // written as RGB (scene textures) instead of RGBA
    std::function<Image()> paint;
};

void AddUiPictures(std::vector<Picture>& out);      // UI/ and SetUp/
void AddPiecePictures(std::vector<Picture>& out);   // JinDu/ and TouYing/
void AddScenePictures(std::vector<Picture>& out);   // Scene/
void AddSplashPictures(std::vector<Picture>& out);  // Splash/ and Hint/
void AddResultPictures(std::vector<Picture>& out);  // UI/: the level-complete window and the map

// The punched pieces: names as the tables use them, and each one's colour.
struct PieceKind {
    const char* name;
    uint32_t color;
};
const std::vector<PieceKind>& PieceKinds();
// The silhouette of a piece centred at `centre`, about `radius` pixels from centre to edge.
Sdf PieceShape(const std::string& name, Vec2 centre, float radius);
// A finished glossy piece token (shadow, outline, shading and the piece's own details).
void PaintPieceToken(Image& img, const std::string& name, Color color, Vec2 centre, float radius);

// Shared pieces of the UI art, used by the splash and hint pictures as well. The GO button's face
// (the label is a text over it, in the workshop and in the hint alike).
void PaintGoButton(Image& img, Vec2 centre, float radius);
// A round glossy push button of that colour (outline, lip, lit face, gloss).
void PaintRoundButton(Image& img, Vec2 centre, float radius, Color base, bool shadow = true);
// A white glyph with a soft shade below it, for the face of a round button.
void PaintGlyph(Image& img, const Sdf& shape, Color shade, float top, float bottom);
// A cartoon hand with the index finger out; `angle` turns it (0: finger up).
void PaintHand(Image& img, Vec2 wrist, float size, float angle);

}  // namespace artgen
