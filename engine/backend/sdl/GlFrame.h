// GlFrame: what the device hands each pass of a frame, instead of the passes reaching into each
// other: the state cache, the resources, the frame's counters, and per camera the target it draws
// into. A pass is a class with Draw(const CameraPass&, const GlTarget&, GlFrame&) that leaves
// blending, the depth test, culling and the scissor off and depth writes on, as it found them.
// Private to engine/backend/sdl.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlRenderDevice.h"

namespace engine {

class GlPixelCounter;
class GlResources;
class GlState;

struct GlFrame {
    GlState& state;
    GlResources& resources;
    GlRenderDevice::Stats& stats;
    uint64_t number;  // counts from 1
    GlPixelCounter* pixels = nullptr;  // the debug mode's counter while it is on
    int pass = 0;  // the camera pass being drawn, from 0
};

// One camera's target. Its first pass finds it bound with the camera's viewport set; a pass
// that changes the viewport (the canvas's is the whole target) runs after those that need it.
struct GlTarget {
    GLuint framebuffer = 0;
    glm::ivec2 origin{0};     // its bottom-left corner in the framebuffer (the window's holds bars too)
    glm::vec2 size{0.0f};     // pixels
    glm::vec2 canvas{0.0f};   // the size its canvas items are laid out in
    glm::vec2 scale{1.0f};    // size / canvas
    glm::ivec4 viewport{0};   // the camera's part of the target, framebuffer pixels (origin added, as in Rows)
    // Its rows run top first (a stage laid out as the window, GlStillCache.h): everything on it
    // is drawn upside down, and rectangles go through Rows.
    bool upsideDown = false;

    // A rectangle of the target's area (framebuffer pixels, y up) where the framebuffer holds it.
    glm::ivec4 Rows(glm::ivec4 r) const {
        return upsideDown ? glm::ivec4(r.x, 2 * origin.y + int(size.y) - r.y - r.w, r.z, r.w) : r;
    }
};

// A stage that holds the whole screen (GlStillCache.h): one picture through two framebuffers,
// with its depth for cameras with meshes, and without for the canvas (a software rasteriser
// draws plain pictures on a fast path of its own only into a framebuffer without depth).
struct GlStage {
    GLuint withDepth = 0, flat = 0;
    explicit operator bool() const { return withDepth != 0; }
};

}  // namespace engine
