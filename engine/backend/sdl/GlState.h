// GlState: a cache of the GL bindings that change between draws (framebuffer, program, vertex
// array, texture units, scissor), so that hundreds of draws cost few driver calls. Also sets the
// fixed state every pass relies on (pixel alignment 1, depth test LEQUAL, straight-alpha blending).
// Notes: code that binds a framebuffer past the cache tells it with NoteFramebuffer; after GL names
// are deleted (they may have been bound) or at a frame's start, Forget drops everything it knew.
// Private to engine/backend/sdl.
#pragma once

#include <glm/glm.hpp>

#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlShaders.h"

namespace engine {

class GlState {
public:
    static constexpr GLuint kUnbound = 0xFFFFFFFFu;  // nothing known bound
    static constexpr int kTextureUnits = 1 + gl::kMaxProjectors;  // main texture, then projectors

    GlState();  // needs the GL functions loaded
    GlState(const GlState&) = delete;
    GlState& operator=(const GlState&) = delete;

    void Forget();
    void BindFramebuffer(GLuint framebuffer);
    void NoteFramebuffer(GLuint framebuffer);  // the caller bound it to GL_FRAMEBUFFER itself
    GLuint framebuffer() const { return framebuffer_; }  // kUnbound if not known
    void UseProgram(GLuint program);
    void BindVao(GLuint vertexArray);
    void BindTexture(int unit, GLuint texture);
    void SetScissor(bool on, glm::ivec4 rect);  // x, y, width, height; the rect is ignored when off

private:
    GLuint framebuffer_ = kUnbound, program_ = kUnbound, vertexArray_ = kUnbound;
    GLuint texture_[kTextureUnits]{};
    int activeUnit_ = -1;
    bool scissorOn_ = false;
    glm::ivec4 scissorRect_{-1};
};

}  // namespace engine
