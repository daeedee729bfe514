// GlCanvasPass: a camera's canvas items in order (images, filled images, raw images, texts), as
// quads batched while texture, program (pictures or texts), clip and blending stay, in one
// vertex buffer a frame. A camera's
// picture shown at its own size becomes a framebuffer copy in the item order instead of a quad.
// Texts are rasterised once per text and style (any colour) and cached; a text unused for 180
// frames, or any text not drawn this frame while over 1024 are cached, gives its texture back.
// Private to engine/backend/sdl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/sdl/GlFrame.h"
#include "engine/backend/sdl/TextRaster.h"
#include "engine/render/DrawList.h"

namespace engine {

class GlCanvasPass {
public:
    explicit GlCanvasPass(GlState& state);  // throws std::runtime_error if its shaders do not build
    ~GlCanvasPass();
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    // Sets the viewport to the whole target.
    void Draw(const CameraPass& pass, const GlTarget& target, GlFrame& frame);
    // After the frame: gives back the textures of stale texts and counts the cache.
    void EndFrame(GlFrame& frame);
    const std::string& fontPath() const { return text_.fontPath(); }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float outlineR, outlineG, outlineB, outlineA;
        float mode;  // 0: texture x colour, 1: text coverage, 2: colour alone
    };
    struct Batch {
        GLuint texture;  // 0 while only plain quads are in it
        // The program: 0 pictures, 1 texts, 2 a camera's picture stretched, -1 plain quads alone so
        // far (drawn as pictures).
        int kind;
        int firstQuad, quads;
        bool clip;
        glm::ivec4 scissor;
        bool opaque;  // drawn without blending
        GLuint blitFrom = 0;  // not 0: a copy of this framebuffer to blitTo instead of quads
        glm::ivec4 blitTo{0};  // x, y, width, height in target pixels
        bool blitUpsideDown = false;  // the target's rows run top first: the copy turns the picture
    };
    struct TextEntry {
        GLuint texture = 0;  // 0: nothing to draw (blank text)
        int width = 0, height = 0, outline = 0;
        uint64_t lastUsed = 0;
    };

    void EnsureQuadIndices(GlState& state, size_t quads);
    void AddQuad(GLuint texture, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4], const Color& c, const Color& outline,
                 float mode, bool clip, glm::ivec4 scissor, bool opaque = false);
    bool AddCopy(const UIQuad& q, const GlTarget& target, bool clip, glm::ivec4 scissor, GlFrame& frame);
    const TextEntry* TextFor(const UIText& t, glm::vec2 scale, GlFrame& frame);

    bool Build(int kind, GlState& state);  // programs_[kind]; false (logged) if it does not build
    GLuint programs_[3] = {0, 0, 0};  // pictures, texts, a camera's picture stretched (made when first needed)
    bool stretchFailed_ = false;
    GLint projections_[3] = {-1, -1, -1};
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    size_t quadCapacity_ = 0;  // quads the element buffer has indices for

    TextRaster text_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::string textKey_;

    // Scratch kept between frames.
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::string> named_;  // pixel counting: what each quad shows
};

}  // namespace engine
