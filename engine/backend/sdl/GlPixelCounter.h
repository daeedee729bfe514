// GlPixelCounter: a debug mode of the render device that counts, draw by draw, the pixels it
// covers (rasterised, before the depth test), those it shades and writes (that pass the depth
// test), and how many of those are still seen at the end. A mesh's are counted again once its
// camera's meshes are all drawn, drawn once more with no colour written: against the final
// depths with an equal test (seen), and with no test (covered). A canvas item's and a copy's all
// count as covered and seen. A draw with far more drawn than seen pixels is a surface paid for
// and then hidden. Totals are in screens: pixels over the screen's pixel count.
// Notes: every count is waited for at the end of the frame, and canvas items are drawn one by
// one, so this is for finding where the pixels go, never for timing. Clears are not counted.
// Desktop GL only (WebGL 2 tells only whether any sample passed).
// Private to engine/backend/sdl.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlRenderDevice.h"

namespace engine {

class GlPixelCounter {
public:
    using Draw = GlRenderDevice::PixelDraw;
    using Frame = GlRenderDevice::PixelFrame;

    GlPixelCounter() = default;
    ~GlPixelCounter();
    GlPixelCounter(const GlPixelCounter&) = delete;
    GlPixelCounter& operator=(const GlPixelCounter&) = delete;

    void BeginFrame(int screenPixels);
    // Counts the draw calls made between Begin and End as one draw; returns its index.
    size_t Begin(std::string what, int pass);
    void End();
    // The draw calls made between BeginSeen and EndSeen tell how much of draw `index` is seen
    // (or, `covered`, how much it covers).
    void BeginSeen(size_t index, bool covered = false);
    void EndSeen();
    // A draw whose pixels are known without counting (a copy of a picture).
    void Add(std::string what, int pass, uint64_t pixels);
    // Waits for the frame's counts.
    void EndFrame();
    const Frame& last() const { return last_; }

private:
    GLuint Query();

    std::vector<GLuint> pool_;
    size_t used_ = 0;
    enum class Count { Drawn, Seen, Covered };
    struct Pending {
        GLuint query;
        size_t draw;
        Count count;
    };
    std::vector<Pending> pending_;
    Frame frame_, last_;
    std::vector<bool> counted_;  // per draw: its seen and covered pixels were counted (else they are the drawn)
};

}  // namespace engine
