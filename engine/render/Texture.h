// Textures, render textures and sprites.
//
// A Texture keeps its pixels on the CPU side (RGBA, 8 bits each, rows from the top); a render
// device uploads them on first use and again when `version` changes (a picture from a file may
// then free them: it decodes them again when next asked). A picture read from a file
// knows its size at once but decodes its pixels only when something first asks for them: a
// headless run never draws, and a picture that is loaded but never shown costs no pixel memory. A RenderTexture is drawn
// into by a camera. A Sprite is a rectangle of a texture with a pivot, used by image widgets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/Resources.h"

namespace engine {

class Texture : public Resource {
public:
    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);
    int width() const { return width_; }
    int height() const { return height_; }
    // Decodes a deferred picture on the first call.
    const std::vector<uint8_t>& pixels() const;
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Pixels of the given size that `decode` makes when first asked for. A decoder that fails
    // logs why and returns no pixels (the picture then draws as a missing one).
    void SetDeferredPixels(int width, int height, std::function<std::vector<uint8_t>()> decode);
    bool pixelsDecoded() const { return !decode_; }
    // Frees the pixels of a picture that can decode them again (one read from a file), once the
    // render device holds its own copy; the next pixels() decodes the same bytes again. A texture
    // whose pixels were set in memory keeps them: they are its only copy. Returns whether freed.
    bool ReleaseDecodedPixels() const;
    uint32_t version() const { return version_; }
    bool filterLinear = true;
    bool repeat = false;

    // The render device's own data for this texture (a GPU handle); freed with the texture.
    mutable std::shared_ptr<void> deviceData;

protected:
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::function<std::vector<uint8_t>()> decode_;
    std::function<std::vector<uint8_t>()> source_;  // the decoder, kept to decode again
    uint32_t version_ = 1;
};

// A texture that a camera renders into (no CPU pixels).
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    int depthBits() const { return depthBits_; }
    // Frees the device's copy; the texture can be drawn into again afterwards.
    void Release();
    bool released() const { return released_; }

    // Follows the screen at a scale: before each frame it is drawn in, the render step gives it
    // the screen's size times `scale` (each side rounded, at least 1 pixel); a new size starts
    // cleared. A picture shown over the whole screen is then stretched onto it: at a whole
    // fraction (1/2, 1/3 ...) each of its pixels becomes a square of screen pixels, sampled
    // nearest (crisp, and a software rasteriser's cheapest stretch by far); at any other scale it
    // is filtered. 0 (the default): it keeps its size.
    void FollowScreen(float scale);
    float screenScale() const { return screenScale_; }
    // The size it takes for a screen of that size (its own when it does not follow the screen).
    glm::ivec2 SizeFor(glm::ivec2 screen) const;
    // Takes the size it has for that screen; true if the size changed.
    bool FitScreen(glm::ivec2 screen);

private:
    int depthBits_;
    bool released_ = false;
    float screenScale_ = 0.0f;
};

class Sprite final : public Resource {
public:
    Sprite(std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot = {0.5f, 0.5f});
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // x, y, width, height in the texture's pixels (y from the bottom).
    glm::vec4 rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 size() const { return {rect_.z, rect_.w}; }
    // Texture coordinates of the rectangle: (u0, v0, u1, v1), v up.
    glm::vec4 uv() const;

private:
    std::shared_ptr<Texture> texture_;
    glm::vec4 rect_;
    glm::vec2 pivot_;
};

// Reads a PNG file (8-bit RGBA after conversion); throws ResourceError naming the file.
std::shared_ptr<Texture> LoadPngTexture(const std::string& file);
// Writes RGBA pixels (rows from the top) as a PNG; returns false on failure.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
