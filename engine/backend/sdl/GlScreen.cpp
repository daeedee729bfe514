#include "engine/backend/sdl/GlScreen.h"

#include <algorithm>

#include <SDL.h>

#include "engine/backend/sdl/GlResources.h"
#include "engine/backend/sdl/GlState.h"
#include "engine/render/DrawList.h"

namespace engine {

using namespace gl;

void GlScreen::SetLetterBox(const LetterBox& box, glm::ivec2 drawable) {
    box_ = box;
    drawable_ = drawable;
}

namespace {

// The pass's first item is an opaque quad over the whole screen.
bool StartsWithCover(const CameraPass& pass, glm::ivec2 screen) {
    if (pass.ui.empty()) return false;
    const auto* q = std::get_if<UIQuad>(&pass.ui.front());
    if (!q || !q->opaque || !q->texture || q->color.a < 1.0f) return false;
    const glm::vec2 lo = glm::min(q->corners[0], q->corners[2]), hi = glm::max(q->corners[0], q->corners[2]);
    return lo.x <= 0.5f && lo.y <= 0.5f && hi.x >= float(screen.x) - 0.5f && hi.y >= float(screen.y) - 0.5f &&
           q->corners[1] == glm::vec2(hi.x, lo.y) && q->corners[3] == glm::vec2(lo.x, hi.y);
}

}  // namespace

void GlScreen::BeginFrame(const DrawList& list, GlState& state) {
    state.BindFramebuffer(0);
    // The window's buffer holds nothing defined after a swap, so whatever no camera draws is
    // painted: the bars always, the screen too unless its first camera clears all of it.
    auto firstOnScreen = std::find_if(list.passes.begin(), list.passes.end(), [](const CameraPass& p) { return !p.target; });
    bool coveredByClear = firstOnScreen != list.passes.end() && firstOnScreen->clear == ClearMode::SolidColor &&
                          (firstOnScreen->viewport.z <= 0 ||
                           (firstOnScreen->viewport == glm::ivec4(0, 0, list.screen.x, list.screen.y)));
    // Or by a picture: a camera's picture over the whole screen, first of a pass without meshes
    // (a 3D area at a render scale, stretched), paints every pixel and needs no depth.
    coveredByClear = coveredByClear ||
                     (firstOnScreen != list.passes.end() && firstOnScreen->meshes.empty() && StartsWithCover(*firstOnScreen, list.screen));
    bool bars = box_.width != drawable_.x || box_.height != drawable_.y;
    if (coveredByClear && !bars) return;
    state.SetScissor(false, {});
    glViewport(0, 0, drawable_.x, drawable_.y);
    glDepthMask(GL_TRUE);
    glClearColor(barColor_.r, barColor_.g, barColor_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlScreen::ShowStage(GlState& state) {
    if (!stage_) return;
    const glm::ivec2 at = stageAt_, size = stageSize_;
    state.SetScissor(false, {});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stage_.flat);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Turned the right way up: the same bytes in the same order, which a software rasteriser
    // copies as a block.
    glBlitFramebuffer(0, size.y, size.x, 0, at.x, at.y, at.x + size.x, at.y + size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state.NoteFramebuffer(0);
    stage_ = {};
}

void GlScreen::Present(GlState& state) {
    state.SetScissor(false, {});
    if (kept_) {
        ShowStage(state);
        state.BindFramebuffer(0);
        keptSize_ = box_.size();
        keptRows_.resize(size_t(keptSize_.x) * size_t(keptSize_.y) * 4);
        const glm::ivec2 at = windowOrigin();
        glReadPixels(at.x, at.y, keptSize_.x, keptSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, keptRows_.data());
    }
    glFlush();  // the driver draws it while the game works out the next frame
    pending_ = true;
}

void GlScreen::SwapPending(GlState& state) {
    ShowStage(state);  // here rather than at Present: the copy waits for the driver, as the swap does
    if (!pending_) return;
    pending_ = false;
    SDL_GL_SwapWindow(window_);
}

void GlScreen::SetKept(bool kept) {
    kept_ = kept;
    if (!kept) {
        keptRows_.clear();
        keptRows_.shrink_to_fit();
    }
}

bool GlScreen::Read(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!readable()) return false;
    width = keptSize_.x;
    height = keptSize_.y;
    FlipRowsInto(keptRows_.data(), width, height, 4, rgba);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
    return true;
}

}  // namespace engine
