/*
 * Each setter compares the wanted value with the last one recorded, calls GL only when they
 * differ, then records it. The constructor begins with Forget, so the first binds do reach the
 * driver. This holds only while the record matches the context.
 */
#include "engine/backend/sdl/GlState.h"

#include <algorithm>

namespace engine {

using namespace gl;

GlState::GlState() {
    Forget();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlState::Forget() {
    framebuffer_ = program_ = vertexArray_ = kUnbound;
    // 0 is a value callers may bind, so it cannot stand for unknown.
    for (auto& t : texture_) t = kUnbound;
    activeUnit_ = -1;
    scissorOn_ = true;  // so that the next line really switches it off
    SetScissor(false, {});
}

void GlState::BindFramebuffer(GLuint framebuffer) {
    if (framebuffer_ == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebuffer_ = framebuffer;
}

void GlState::NoteFramebuffer(GLuint framebuffer) { framebuffer_ = framebuffer; }

void GlState::UseProgram(GLuint program) {
    if (program_ == program) return;
    glUseProgram(program);
    program_ = program;
}

void GlState::BindVao(GLuint vertexArray) {
    if (vertexArray_ == vertexArray) return;
    glBindVertexArray(vertexArray);
    vertexArray_ = vertexArray;
}

void GlState::BindTexture(int unit, GLuint texture) {
    if (texture_[unit] == texture) return;
    if (activeUnit_ != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        activeUnit_ = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    texture_[unit] = texture;
}

void GlState::SetScissor(bool on, glm::ivec4 rect) {
    if (on != scissorOn_) {
        on ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        scissorOn_ = on;
    }
    // GL keeps its scissor box while the test is off, so switching the same rect on again needs no
    // glScissor.
    if (on && rect != scissorRect_) {
        // glScissor rejects negative sizes.
        glScissor(rect.x, rect.y, std::max(0, rect.z), std::max(0, rect.w));
        scissorRect_ = rect;
    }
}

}  // namespace engine
