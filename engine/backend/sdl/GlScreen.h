// GlScreen: the game's screen, drawn straight into the window's own framebuffer inside the
// letter-box area (the bars are cleared black, or in the colour set), then swapped. A frame is
// handed to the driver at its end and swapped just before the next frame's first command: a swap
// waits until the driver has drawn everything, and the game's own work for the next frame
// (events, behaviours, the draw list) then runs while the driver's threads draw, instead of in
// turn with them. A camera with meshes draws on a stage of its own (GlStillCache.h): one with
// still scenery, so that it can keep their picture, and on the desktop, whose window has no depth
// buffer, every one; when that stage covers the whole screen, the rest of the frame is drawn on
// it too, upside down, and it is put on the window just before the swap, where the driver is
// waited for anyway (DrawOn). The canvas alone draws straight into the window. For screenshots, while the screen is kept (the default) the letter-box area is
// read back just before each swap, since the window's buffer holds nothing defined after one; a
// run that takes no pictures switches that off and pays nothing for it.
// Notes: a new letter-box size shows from the next frame; nothing is readable until a frame has
// been presented with the screen kept; a frame reaches the window one frame later than it is
// drawn (a sixtieth of a second at the cap).
// Private to engine/backend/sdl.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlFrame.h"
#include "engine/backend/sdl/LetterBox.h"

struct SDL_Window;

namespace engine {

class GlState;
struct DrawList;

class GlScreen {
public:
    explicit GlScreen(SDL_Window* window) : window_(window) {}
    GlScreen(const GlScreen&) = delete;
    GlScreen& operator=(const GlScreen&) = delete;

    void SetLetterBox(const LetterBox& box, glm::ivec2 drawable);
    const LetterBox& box() const { return box_; }
    // The bars' colour (black unless set), and so of what no camera on the screen clears.
    void SetBarColor(glm::vec3 color) { barColor_ = color; }

    // Paints the bars and what no camera on the screen will clear.
    void BeginFrame(const DrawList& list, GlState& state);
    // Where the screen is drawn: the window's framebuffer, or for the rest of a frame a stage
    // (DrawOn), whose rows run top first and whose bottom-left corner is its (0, 0); through the
    // stage's framebuffer with depth for cameras with meshes.
    GLuint framebuffer(bool depth = false) const { return depth ? stage_.withDepth : stage_.flat; }
    glm::ivec2 size() const { return box_.size(); }
    // The screen's bottom-left corner in framebuffer() (GL pixels, y up).
    glm::ivec2 origin() const { return stage_ ? glm::ivec2(0) : windowOrigin(); }
    bool upsideDown() const { return bool(stage_); }
    // From now until the frame is presented, the screen is drawn on `stage`: a picture of the
    // screen's size, laid out as the window (its rows top first, blue first), which then holds
    // all of the screen; copied onto the window before the swap, or at Present while the screen
    // is kept. The stage must live until then.
    void DrawOn(GlStage stage) {
        stage_ = stage;
        stageAt_ = windowOrigin();
        stageSize_ = box_.size();
    }
    // Hands the frame to the driver (read back first while the screen is kept).
    void Present(GlState& state);
    // Swaps the frame presented last, if any; before the next frame's first command.
    void SwapPending(GlState& state);

    // Whether each presented frame is read back for ReadScreen. Switching it off forgets the
    // frame read last, so that a picture taken later is never an old one.
    void SetKept(bool kept);
    bool kept() const { return kept_; }
    bool readable() const { return kept_ && !keptRows_.empty(); }
    // The screen as last presented, RGBA rows from the top; false if no frame was kept.
    bool Read(std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    glm::ivec2 windowOrigin() const { return {box_.x, box_.glBottom(drawable_.y)}; }
    // Puts a stage drawn on (DrawOn) onto the window, the right way up.
    void ShowStage(GlState& state);

    SDL_Window* window_;
    GlStage stage_;
    glm::ivec2 stageAt_{0}, stageSize_{0};  // where it goes on the window (the letter box when drawn)
    LetterBox box_;
    glm::ivec2 drawable_{0, 0};
    glm::vec3 barColor_{0.0f};
    bool kept_ = true;
    bool pending_ = false;  // a presented frame waits for its swap
    std::vector<uint8_t> keptRows_;  // bottom-up, as GL reads them
    glm::ivec2 keptSize_{0, 0};
};

}  // namespace engine
