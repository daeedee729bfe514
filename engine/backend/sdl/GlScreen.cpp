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

void GlScreen::BeginFrame(const DrawList& list, GlState& state) {
    state.BindFramebuffer(0);
    // The window's buffer holds nothing defined after a swap, so whatever no camera draws is
    // painted: the bars always, the screen too unless its first camera clears all of it.
    auto firstOnScreen = std::find_if(list.passes.begin(), list.passes.end(), [](const CameraPass& p) { return !p.target; });
    bool coveredByClear = firstOnScreen != list.passes.end() && firstOnScreen->clear == ClearMode::SolidColor &&
                          (firstOnScreen->viewport.z <= 0 ||
                           (firstOnScreen->viewport == glm::ivec4(0, 0, list.screen.x, list.screen.y)));
    bool bars = box_.width != drawable_.x || box_.height != drawable_.y;
    if (coveredByClear && !bars) return;
    state.SetScissor(false, {});
    glViewport(0, 0, drawable_.x, drawable_.y);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlScreen::Present(GlState& state) {
    state.SetScissor(false, {});
    if (kept_) {
        state.BindFramebuffer(0);
        keptSize_ = box_.size();
        keptRows_.resize(size_t(keptSize_.x) * size_t(keptSize_.y) * 4);
        const glm::ivec2 at = origin();
        glReadPixels(at.x, at.y, keptSize_.x, keptSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, keptRows_.data());
    }
    glFlush();  // the driver draws it while the game works out the next frame
    pending_ = true;
}

void GlScreen::SwapPending() {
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
