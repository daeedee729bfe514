// GlFrameFences: at most kFramesInFlight frames handed to the driver and not yet drawn. A fence
// goes in after each frame's swap, and before a frame's first command the frame kFramesInFlight
// back must be done. A swap that waits for the display bounds this by itself; one that does not
// (SDL's offscreen driver, a window with the cap off) lets a driver queue frame after frame,
// each with its commands, pictures and copies, and its memory grows without bound.
// Notes: a fence the driver never signals is given up after kGiveUpSeconds (logged once), so a
// broken driver costs time, never a hang. In a browser the page is paced by the browser and
// WebGL waits for no fence on the main thread, so there it does nothing.
// Private to engine/backend/sdl.
#pragma once

#include <deque>

#include "engine/backend/sdl/GlApi.h"

namespace engine {

class GlFrameFences {
public:
    static constexpr int kFramesInFlight = 2;
    static constexpr double kGiveUpSeconds = 2.0;

    GlFrameFences() = default;
    ~GlFrameFences();
    GlFrameFences(const GlFrameFences&) = delete;
    GlFrameFences& operator=(const GlFrameFences&) = delete;

    // Before the frame's first command: waits until fewer than kFramesInFlight frames are queued.
    void WaitForRoom();
    // After the frame's swap.
    void FrameSubmitted();
    int inFlight() const { return int(fences_.size()); }

private:
    std::deque<GLsync> fences_;
    [[maybe_unused]] bool warned_ = false;  // the browser's build never waits, so never warns
};

}  // namespace engine
