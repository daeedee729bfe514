// GlScreen: the game's screen, an offscreen framebuffer of the letter-box size that the camera
// passes draw into, then Present copies it into the window between black bars and swaps. The
// offscreen copy stays readable for screenshots (Read) until the next frame draws over it.
// Notes: a new letter-box size makes a new framebuffer (nothing to read until it is presented).
// Private to engine/backend/sdl.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/LetterBox.h"

struct SDL_Window;

namespace engine {

class GlState;
struct DrawList;

class GlScreen {
public:
    explicit GlScreen(SDL_Window* window) : window_(window) {}
    ~GlScreen();
    GlScreen(const GlScreen&) = delete;
    GlScreen& operator=(const GlScreen&) = delete;

    void SetLetterBox(const LetterBox& box, glm::ivec2 drawable);
    const LetterBox& box() const { return box_; }

    // Makes the framebuffer fit the letter box, and paints black what no camera on it will clear.
    void BeginFrame(const DrawList& list, GlState& state);
    GLuint framebuffer() const { return framebuffer_; }
    glm::ivec2 size() const { return size_; }
    void Present(GlState& state);
    bool readable() const { return presented_ && framebuffer_; }
    // The screen as last presented, RGBA rows from the top; false before the first present.
    bool Read(GlState& state, std::vector<uint8_t>& rgba, int& width, int& height);

private:
    void Ensure(GlState& state);

    SDL_Window* window_;
    GLuint texture_ = 0, framebuffer_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
    LetterBox box_;
    glm::ivec2 drawable_{0, 0};
    bool presented_ = false;
};

}  // namespace engine
