// The game's painting recipes: the glossy casual look (dark outline, lit bevel, top gloss, soft
// drop shadow), glows, flat silhouettes, and periodic noise for tiling textures.
//
// Notes: light comes from the top left (LightDirection); shadows fall to the bottom right.
// Pass shapes through Cached() first: the recipes sample a shape many times per pixel.
#pragma once

#include <cstdint>

#include "Raster.h"
#include "Shapes.h"

namespace artgen {

struct GlossyLook {
    float outline = 7.0f;            // dark outline width in pixels (0: none)
    Color outlineColor{0, 0, 0, 0};  // alpha 0: a deep shade of the base colour
    float gradient = 0.12f;          // lighter at the top, darker at the bottom
    float bevel = 14.0f;             // width of the lit / shaded band inside the edge
    float bevelStrength = 0.38f;
    float gloss = 0.72f;       // opacity of the top highlight (0: none)
    float glossInset = 9.0f;   // distance of the highlight from the edge
    float glossDepth = 0.52f;  // how far down the highlight reaches (share of the height)
    float specular = 1.0f;     // opacity of the small bright highlight spot (0: none)
    bool shadow = true;
    Vec2 shadowOffset{3.0f, 7.0f};
    int shadowBlur = 5;
    float shadowOpacity = 0.32f;
};

// A deep, slightly purple shade of a colour, used for outlines.
Color OutlineFor(Color base);

void DropShadow(Image& img, const Sdf& silhouette, Vec2 offset, int blur, float opacity,
                Color color = {0.10f, 0.06f, 0.14f, 1.0f});
void Glow(Image& img, const Sdf& silhouette, int blur, Color color, float opacity);
// Lights the band inside the shape's edge: brighter where it faces the light, darker opposite.
Paint Bevelled(const Sdf& shape, Paint base, float width, float strength);
// The glossy highlight over the top part of a shape.
void GlossCap(Image& img, const Sdf& shape, float inset, float depth, float opacity);
// A small bright streak (a window reflection) centred at `at`, turned by `angle`.
void Specular(Image& img, Vec2 at, Vec2 half, float angle, float opacity);
// Shadow, outline, gradient body with bevel, gloss and a highlight spot, in that order.
void GlossyBody(Image& img, const Sdf& shape, Color base, const GlossyLook& look = {});
// The shape in one colour with an outline of `outline` pixels in `edge` (no shading).
void FlatBody(Image& img, const Sdf& shape, Color fill, Color edge, float outline);

// Hash noise in 0..1 for integer coordinates (repeatable).
float HashNoise(int x, int y, uint32_t seed);
// Smooth value noise in 0..1 that repeats every `periodX` x `periodY` lattice cells.
float PeriodicNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Sum of octaves of PeriodicNoise over a tile of `tile` pixels with `cells` lattice cells at the
// first octave; repeats exactly every `tile` pixels.
float TileFbm(float x, float y, float tileX, float tileY, int cellsX, int cellsY, int octaves, uint32_t seed);

}  // namespace artgen
