// GlRenderDevice: draws a DrawList with OpenGL 3.3 core into the window's letter-box area. Per
// camera pass: bind the target (a RenderTexture's framebuffer lives in its deviceData), clear,
// opaque meshes (instanced per mesh and texture), transparent ones back to front, then canvas
// items in order with blending. Uploads happen once (textures again on a new version); texts are
// rasterised once per text and style, whatever their colour.
// Limits: 8 lights and 4 projectors a camera; outlines are about 1/16 of the font size wide.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderDevice.h"

struct SDL_Window;

namespace engine {

struct LetterBox;

class GlRenderDevice final : public RenderDevice {
public:
    // Needs the window's OpenGL 3.3 core context to be current; throws std::runtime_error if the
    // driver lacks a needed function or a shader does not build.
    explicit GlRenderDevice(SDL_Window* window);
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    // Where the game's screen lies in the window's drawable (pixels); on start and on resize.
    void SetLetterBox(const LetterBox& box, glm::ivec2 drawable);
    void SetBarColor(glm::vec3 color);  // the letter-box bars' colour (black unless set)
    glm::ivec2 screenSize() const;

    void Render(const DrawList& list) override;
    // The game's screen as last presented (the letter-box area), RGBA rows from the top; false
    // before the first frame, or (logged) while the screen is not kept.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) override;
    // On (the default): each frame is read back before its swap so that ReadScreen has it. A run
    // that takes no pictures switches it off and saves a full-screen read per frame.
    void KeepScreen(bool keep) override;

    struct Stats {
        int passes = 0;
        int meshDraws = 0;
        int meshBatches = 0;  // instanced draw calls
        int uiBatches = 0;
        int textsRasterised = 0;  // this frame (the others came from the cache)
        int cachedTexts = 0;
    };
    const Stats& lastFrame() const;

    // A debug mode: the pixels each draw covers, how many of them it shades (those that pass
    // the depth test) and how many of those are still seen at the end (GlPixelCounter.h). It
    // waits for the driver every frame: never on while timing.
    struct PixelDraw {
        std::string what;  // the mesh and material, the picture, the text
        int pass = 0;      // the camera pass, from 0
        uint64_t covered = 0, drawn = 0, seen = 0;
    };
    struct PixelFrame {
        std::vector<PixelDraw> draws;
        int screenPixels = 0;
        double coveredScreens() const;
        double drawnScreens() const;
        double seenScreens() const;
    };
    // False (logged) where the driver cannot count them (a browser).
    bool CountPixels(bool on);
    // The counts of the last frame drawn while the mode was on.
    const PixelFrame& lastPixels() const;
    // The mode on, and every `frames` frames the counts logged: the totals and the largest draws.
    void ReportPixelsEvery(int frames);
    // The font file texts are drawn with (empty: none found).
    const std::string& fontPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
