#include "engine/backend/sdl/GlScreen.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/backend/sdl/GlResources.h"
#include "engine/backend/sdl/GlState.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"

namespace engine {

using namespace gl;

GlScreen::~GlScreen() {
    glDeleteTextures(1, &texture_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void GlScreen::SetLetterBox(const LetterBox& box, glm::ivec2 drawable) {
    box_ = box;
    drawable_ = drawable;
}

void GlScreen::Ensure(GlState& state) {
    glm::ivec2 want = box_.size();
    if (framebuffer_ && want == size_) return;
    if (framebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
        glDeleteRenderbuffers(1, &depth_);
        state.Forget();
    }
    size_ = want;
    glGenTextures(1, &texture_);
    state.BindTexture(0, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ConfigureSampling(true, false, false);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.x, size_.y);
    glGenFramebuffers(1, &framebuffer_);
    state.BindFramebuffer(framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::Error("Render: the screen framebuffer of " + std::to_string(size_.x) + "x" + std::to_string(size_.y) + " is incomplete");
    presented_ = false;
}

void GlScreen::BeginFrame(const DrawList& list, GlState& state) {
    Ensure(state);
    // What no camera draws on the screen shows black; skipped when the first camera on the
    // screen clears all of it anyway.
    auto firstOnScreen = std::find_if(list.passes.begin(), list.passes.end(), [](const CameraPass& p) { return !p.target; });
    bool coveredByClear = firstOnScreen != list.passes.end() && firstOnScreen->clear == ClearMode::SolidColor &&
                          (firstOnScreen->viewport.z <= 0 ||
                           (firstOnScreen->viewport == glm::ivec4(0, 0, list.screen.x, list.screen.y)));
    if (coveredByClear) return;
    state.BindFramebuffer(framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlScreen::Present(GlState& state) {
    state.SetScissor(false, {});
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_.x, drawable_.y);
    if (box_.width != drawable_.x || box_.height != drawable_.y) {  // the black bars
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    int bottom = box_.glBottom(drawable_.y);
    glBlitFramebuffer(0, 0, size_.x, size_.y, box_.x, bottom, box_.x + box_.width, bottom + box_.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state.NoteFramebuffer(0);
    SDL_GL_SwapWindow(window_);
    presented_ = true;
}

bool GlScreen::Read(GlState& state, std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!readable()) return false;
    state.BindFramebuffer(framebuffer_);
    width = size_.x;
    height = size_.y;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    FlipRowsInto(bottomUp.data(), width, height, 4, rgba);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
    return true;
}

}  // namespace engine
