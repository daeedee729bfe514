/*
 * Keeps a queue of fences, oldest first: FrameSubmitted adds one at the back, and WaitForRoom
 * takes them off the front, waiting on each.
 */
#include "engine/backend/sdl/GlFrameFences.h"

#include <cstdint>

#include "engine/core/Log.h"

namespace engine {

using namespace gl;

GlFrameFences::~GlFrameFences() {
    for (GLsync f : fences_) glDeleteSync(f);
}

void GlFrameFences::WaitForRoom() {
#ifndef __EMSCRIPTEN__
    constexpr uint64_t kStep = 100'000'000;  // nanoseconds a wait may take before it is tried again
    while (int(fences_.size()) >= kFramesInFlight) {
        GLsync oldest = fences_.front();
        fences_.pop_front();
        GLenum result = GL_TIMEOUT_EXPIRED;
        // About twenty tries of 0.1 s reach the limit; the flush bit makes sure the fence itself
        // has been sent to the driver.
        for (double waited = 0; waited < kGiveUpSeconds && result == GL_TIMEOUT_EXPIRED; waited += kStep * 1e-9)
            result = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kStep);
        glDeleteSync(oldest);
        if ((result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED) && !warned_) {
            warned_ = true;
            log::Warning("Render: the driver did not finish a frame in time; frames are no longer waited for");
        }
    }
#endif
}

void GlFrameFences::FrameSubmitted() {
#ifndef __EMSCRIPTEN__
    // With no new fences the queue stays below the limit, so later frames never wait.
    if (warned_) return;
    if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(f);
#endif
}

}  // namespace engine
