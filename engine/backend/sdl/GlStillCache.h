// GlStillCache: the picture of a camera's still meshes (merged scenery that never moves,
// MeshDraw::still), colour and depth, kept in a framebuffer of its own per target. A frame whose
// camera, lights, viewport and still meshes are those of the kept picture copies it instead of
// drawing them again: on a software rasteriser the scenery is most of a 3D frame's pixels, and a
// copy costs a fraction of them.
//
//   bool copied;
//   const GlTarget& at = cache.Begin(pass, target, still, frame, copied, clearTarget);
//   if (!copied) { draw the still meshes into `at`; cache.Drawn(frame); }
//   draw the rest into `at`; if (GlStage stage = cache.Show(frame)) screen.DrawOn(stage);
//
// A copy is a plain copy only between framebuffers laid out alike; the window's rows run the
// other way round from a framebuffer's, so a camera filming the window draws into a stage of the
// cache's own instead (cleared as the camera clears), and Show puts the stage's colour on the
// window. On a window without a depth buffer of its own (the desktop's: it saves a screen's worth
// of depth) every camera with meshes draws on a stage, keeping a picture or not; one that clears
// less than a solid colour starts from a copy of the window. The stage keeps its pixels in the
// window's order (blue first) and is drawn upside down (its GlTarget says so), so that the copy
// that turns it the right way up moves its bytes as they are: on a software rasteriser a tenth
// of a copy that must reorder them. A stage that covers the whole screen is not copied by Show
// but handed over: the rest of the frame is drawn on it and the screen copies it before the swap
// (GlScreen::DrawOn), where the driver is waited for anyway, instead of waiting for it mid-frame.
// A picture is kept once the same scenery shows two frames running (a camera on the move would
// otherwise pay a copy every frame for nothing); stages and pictures are given back after
// kIdleFrames frames unused. A camera that clears to less than a solid colour, or a target
// whose depth cannot be copied, keeps nothing and draws as it would without the cache (on a
// stage still, where the window has no depth).
// Limits: what a still mesh looks like is read from its draw (mesh, material, colour, picture,
// placement); a picture or a mesh changed in place is not noticed.
// Private to engine/backend/sdl.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/sdl/GlFrame.h"
#include "engine/render/DrawList.h"

namespace engine {

class GlStillCache {
public:
    static constexpr uint64_t kIdleFrames = 90;
#ifdef __EMSCRIPTEN__
    // In a browser the copies cost more than the drawing they save (the workshop on a phone's
    // screen in headless Chromium: 44 fps with the cache, 58 without), so still meshes are
    // drawn as any other there.
    static constexpr bool kInUse = false;
#else
    static constexpr bool kInUse = true;
#endif

    GlStillCache() = default;
    ~GlStillCache();
    GlStillCache(const GlStillCache&) = delete;
    GlStillCache& operator=(const GlStillCache&) = delete;

    // Where the pass's meshes are to be drawn (bound, its viewport set): `target` itself, cleared
    // by `clearTarget` first, or a stage, cleared here (Show then covers the target's part);
    // `copied`: its still meshes are already there, copied from the kept picture.
    const GlTarget& Begin(const CameraPass& pass, const GlTarget& target, const std::vector<const MeshDraw*>& still,
                          GlFrame& frame, bool& copied, const std::function<void()>& clearTarget);
    // The still meshes were drawn (Begin did not copy them): keeps them if they showed the frame
    // before too. Call before anything else is drawn.
    void Drawn(GlFrame& frame);
    // After the pass's meshes: puts a stage onto the target (bound again, its viewport set), or
    // returns it when it covers the whole screen, for the rest of the frame to be drawn on; the
    // stage stays until the frame after next at least. Empty when nothing is handed over.
    GlStage Show(GlFrame& frame);
    // Gives back stages and pictures unused for kIdleFrames frames.
    void EndFrame(uint64_t frame);

private:
    struct Buffers {
        GLuint framebuffer = 0, color = 0, depth = 0;
        GLuint flat = 0;  // a stage's colour alone (GlStage)
    };
    struct Entry {
        GLuint target = 0;
        glm::ivec4 viewport{0};
        std::vector<unsigned char> key, lastKey;  // of the kept picture, of the last frame's scenery
        bool keepNext = false;  // this frame's scenery is the last frame's: keep it once drawn
        bool kept = false;
        bool refused = false;  // copies cannot be made for this target
        bool staged = false;   // drawn on a stage (the window), shown on the target by Show
        bool depth = false;    // the target has depth (kept and copied with the colour)
        bool windowOrder = false;  // the target's pixels are laid out as the window's (a stage)
        Buffers picture, stage;
        uint64_t lastUsed = 0;
    };

    bool WindowHasDepth(GlFrame& frame);  // asked once
    size_t EntryFor(const GlTarget& target, GlFrame& frame);
    static bool Make(Buffers& b, glm::ivec2 size, bool depth, bool windowOrder, GlFrame& frame);
    static bool MakeStage(Buffers& b, glm::ivec2 size, GlFrame& frame);
    static void Release(Buffers& b);

    std::vector<Entry> entries_;
    size_t current_ = 0;  // the entry of this pass (entries_.size(): none)
    bool staging_ = false;  // this pass draws on its entry's stage
    GlTarget original_, stageTarget_;
    std::vector<unsigned char> key_;  // scratch
    bool warned_ = false;
    bool warnedStage_ = false;
    int windowDepth_ = -1;  // unknown yet
};

}  // namespace engine
