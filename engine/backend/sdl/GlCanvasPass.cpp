/*
 * Turns a camera's canvas items into GL calls in two steps. Draw first walks the items in order,
 * appending quads to vertices_ and their program, texture, clip and blending to batches_; it then
 * uploads all vertices at once and replays the batches in the same order, so later items land over
 * earlier ones. Texts come from a cache of rasterised images that lives across frames, which
 * EndFrame prunes by the frame number stamped on each use. Vertices are in canvas units, clips and
 * copies in framebuffer pixels.
 */
#include "engine/backend/sdl/GlCanvasPass.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/GlPixelCounter.h"
#include "engine/backend/sdl/GlResources.h"
#include "engine/backend/sdl/GlShaders.h"
#include "engine/backend/sdl/GlState.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl;

namespace {

constexpr uint64_t kTextKeepFrames = 180;  // a text unused this long gives its texture back
// A mark for pruning, not a hard cap: a frame that draws more texts than this keeps them all,
// since EndFrame spares what the current frame used.
constexpr size_t kTextCacheLimit = 1024;

int HorizontalOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft: case TextAlign::MiddleLeft: case TextAlign::LowerLeft: return 0;
        case TextAlign::UpperRight: case TextAlign::MiddleRight: case TextAlign::LowerRight: return 2;
        default: return 1;
    }
}

int VerticalOf(TextAlign a) {  // 0 upper, 1 middle, 2 lower
    switch (a) {
        case TextAlign::UpperLeft: case TextAlign::UpperCenter: case TextAlign::UpperRight: return 0;
        case TextAlign::LowerLeft: case TextAlign::LowerCenter: case TextAlign::LowerRight: return 2;
        default: return 1;
    }
}

// A whole picture on a quad, corners in the order bottom-left, bottom-right, top-right, top-left.
const glm::vec2 kFullUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// What the pixel counter calls a quad.
std::string Named(const UIQuad& q) {
    if (!q.texture) return "a plain quad";
    if (dynamic_cast<const RenderTexture*>(q.texture))
        return "a camera's picture " + std::to_string(q.texture->width()) + "x" + std::to_string(q.texture->height());
    return q.texture->path().empty() ? std::string("a picture") : q.texture->path();
}

// A camera's picture drawn opaque and untinted (stretched: one shown pixel for pixel is copied).
bool IsStretch(const UIQuad& q) {
    return q.opaque && q.color.r == 1.0f && q.color.g == 1.0f && q.color.b == 1.0f && q.color.a == 1.0f &&
           dynamic_cast<const RenderTexture*>(q.texture) != nullptr;
}

// The target's pixels per pixel of the quad's picture, along whichever side stretches it most.
float DrawnScale(const UIQuad& q, glm::vec2 scale) {
    // Corners 1 and 3 are the neighbours of corner 0, so each side is measured as a length and
    // rotation needs no special case. A 256 pixel wide picture shown whole on 64 canvas units at
    // scale 2 covers 128 pixels: 0.5 for that side.
    const glm::vec2 size(float(q.texture->width()), float(q.texture->height()));
    float most = 0.0f;
    for (int side : {1, 3}) {
        const float drawn = glm::length((q.corners[side] - q.corners[0]) * scale);
        const float pixels = glm::length((q.uvs[side] - q.uvs[0]) * size);
        if (pixels < 0.5f) return 1.0f;  // a sliver of the picture, stretched as it may be
        most = std::max(most, drawn / pixels);
    }
    return most;
}

}  // namespace

bool GlCanvasPass::Build(int kind, GlState& state) {
    const char* names[3] = {"canvas", "canvas text", "canvas stretch"};
    GLuint p = BuildProgram(names[kind], UiVertexSource(), kind == 2 ? UiStretchFragmentSource() : UiFragmentSource(kind == 1));
    if (!p) return false;
    programs_[kind] = p;
    projections_[kind] = glGetUniformLocation(p, "u_projection");
    state.UseProgram(p);
    glUniform1i(glGetUniformLocation(p, "u_texture"), 0);
    return true;
}

GlCanvasPass::GlCanvasPass(GlState& state) {
    // The stretch program waits for its first use: only a 3D area at a render scale needs it,
    // and each program the driver holds costs memory.
    if (!Build(0, state) || !Build(1, state)) {
        // A throwing constructor never reaches the destructor, so a program that did build is
        // released here; glDeleteProgram ignores the zeros.
        for (GLuint p : programs_) glDeleteProgram(p);
        throw std::runtime_error("the canvas shaders do not build (see the log)");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array must be bound first: it records the element buffer binding and the
    // attribute pointers, and each pointer takes the array buffer bound at that moment.
    state.BindVao(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = GLsizei(sizeof(Vertex));
    auto attrib = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, x));
    attrib(1, 2, offsetof(Vertex, u));
    attrib(2, 4, offsetof(Vertex, r));
    attrib(3, 4, offsetof(Vertex, outlineR));
    attrib(4, 1, offsetof(Vertex, mode));
}

GlCanvasPass::~GlCanvasPass() {
    for (auto& [key, e] : texts_)
        if (e.texture) glDeleteTextures(1, &e.texture);
    GLuint buffers[] = {vbo_, ebo_};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao_);
    for (GLuint p : programs_) glDeleteProgram(p);
}

void GlCanvasPass::EnsureQuadIndices(GlState& state, size_t quads) {
    if (quads <= quadCapacity_) return;
    // Doubling keeps reallocations rare: 300 quads give room for 512, and smaller draws afterwards
    // return at once. The indices depend only on the quad's number, so nothing is rewritten
    // between frames.
    size_t capacity = std::max<size_t>(256, quadCapacity_);
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
        auto b = uint32_t(q * 4);
        uint32_t* i = &indices[q * 6];
        // Two triangles sharing the diagonal from bottom-left to top-right: quad 1 owns vertices 4
        // to 7 and gets 4, 5, 6 and 4, 6, 7.
        i[0] = b; i[1] = b + 1; i[2] = b + 2; i[3] = b; i[4] = b + 2; i[5] = b + 3;
    }
    state.BindVao(vao_);  // the element buffer belongs to the canvas's vertex array
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    quadCapacity_ = capacity;
}

// Null means nothing to draw. The pointer stays good while other texts are added, since an
// unordered_map does not move its elements, and ends when EndFrame erases the entry.
const GlCanvasPass::TextEntry* GlCanvasPass::TextFor(const UIText& t, glm::vec2 scale, GlFrame& frame) {
    if (t.text.empty() || !text_.available()) return nullptr;
    TextRasterStyle style;
    // Rasterised at the size it has on the target, so a change of scale makes a new entry: size 14
    // at scale 1.5 gives 21 pixels.
    style.pixelSize = std::clamp(int(std::lround(t.fontSize * scale.y)), 1, 512);
    style.bold = t.bold;
    style.outline = t.outline.a > 0.0f ? std::max(1, int(std::lround(style.pixelSize / 16.0))) : 0;
    style.wrapWidth = t.wrap ? std::max(0, int(std::floor((t.max.x - t.min.x) * scale.x))) : 0;
    style.horizontal = HorizontalOf(t.align);
    // Everything that alters the coverage image must be in the key, or two styles would share one
    // picture. "Hello" at 21 pixels, bold, outline 1, unwrapped and left-aligned gives Hello, the
    // separator, then 21,b,1,0,0. Colours are left out because the vertices carry them.
    textKey_.assign(t.text);
    textKey_ += '\x1f';
    textKey_ += std::to_string(style.pixelSize) + ',' + (style.bold ? 'b' : 'r') + ',' + std::to_string(style.outline) + ',' +
                std::to_string(style.wrapWidth) + ',' + std::to_string(style.horizontal);
    auto it = texts_.find(textKey_);
    if (it == texts_.end()) {
        TextImage img = text_.Render(t.text, style);
        ++frame.stats.textsRasterised;
        // A blank image is stored too, with texture 0, so the text is not rasterised again in the
        // next frame.
        TextEntry entry;
        if (img.width > 0 && img.height > 0) {
            entry.width = img.width;
            entry.height = img.height;
            entry.outline = img.outline;
            glGenTextures(1, &entry.texture);
            frame.state.BindTexture(0, entry.texture);
            ConfigureSampling(true, false, false);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, img.width, img.height, 0, GL_RG, GL_UNSIGNED_BYTE,
                         frame.resources.FlipRows(img.coverage.data(), img.width, img.height, 2));
        }
        it = texts_.emplace(textKey_, entry).first;
    }
    it->second.lastUsed = frame.number;
    return it->second.texture ? &it->second : nullptr;
}

void GlCanvasPass::EndFrame(GlFrame& frame) {
    const uint64_t now = frame.number;
    if (now % 30 == 0 || texts_.size() > kTextCacheLimit) {
        bool over = texts_.size() > kTextCacheLimit;
        bool deleted = false;
        for (auto it = texts_.begin(); it != texts_.end();) {
            // Adding to lastUsed instead of subtracting from now avoids unsigned wrap in the first
            // frames. A text last used in frame 100 is stale from frame 281 and goes at the sweep
            // of frame 300, or sooner if the cache is over its limit.
            bool stale = it->second.lastUsed + kTextKeepFrames < now || (over && it->second.lastUsed != now);
            if (stale) {
                if (it->second.texture) glDeleteTextures(1, &it->second.texture);
                deleted = true;
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
        // GL may hand out a deleted texture's name again, so a remembered binding could match a
        // new texture that is not bound.
        if (deleted) frame.state.Forget();
    }
    frame.stats.cachedTexts = int(texts_.size());
}

// Quads join the current batch while the texture, program and clip stay; plain quads (texture
// 0) join texts and each other (drawn with the white texture).
void GlCanvasPass::AddQuad(GLuint texture, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4], const Color& c,
                           const Color& outline, float mode, bool clip, glm::ivec4 scissor, bool opaque) {
    int quadIndex = int(vertices_.size() / 4);
    const int kind = mode < 0.5f ? 0 : mode < 1.5f ? 1 : -1;
    Batch* b = batches_.empty() ? nullptr : &batches_.back();
    // A picture's program cannot draw a plain quad with another texture, nor a text's a picture.
    const bool programFits = kind != 0 ? b && (b->kind == 1 || b->kind == -1) : b && b->kind == 0;
    // Example under one clip: a plain panel opens a batch with kind -1 and texture 0, a text with
    // texture 7 joins and makes it kind 1 with texture 7, and another plain quad still fits. A
    // text with texture 9 then opens a new batch. A copy never takes quads.
    bool fits = b && programFits && b->blitFrom == 0 && b->clip == clip && (!clip || b->scissor == scissor) &&
                b->opaque == opaque && (texture == 0 || b->texture == 0 || b->texture == texture);
    if (!fits) {
        batches_.push_back({texture, kind, quadIndex, 0, clip, scissor, opaque});
        b = &batches_.back();
    }
    if (b->texture == 0) b->texture = texture;
    if (b->kind < 0) b->kind = kind;
    ++b->quads;
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({pos[i].x, pos[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, outline.r, outline.g, outline.b,
                             outline.a, mode});
}

// A camera's picture shown pixel for pixel (untinted, uncropped, unrotated, exactly its size
// on the target) is copied rather than drawn: a software rasteriser copies a block of memory
// many times faster than it shades the same pixels.
bool GlCanvasPass::AddCopy(const UIQuad& q, const GlTarget& target, bool clip, glm::ivec4 scissor, GlFrame& frame) {
    const glm::vec2 scale = target.scale;
    if (!q.opaque || q.color.r != 1.0f || q.color.g != 1.0f || q.color.b != 1.0f || q.color.a != 1.0f) return false;
    const auto* rt = dynamic_cast<const RenderTexture*>(q.texture);
    if (!rt) return false;
    GlTexture* source = frame.resources.RenderTarget(*rt);
    // A blit between overlapping areas of one framebuffer is undefined in GL, so no copy is made
    // from the one being drawn into.
    if (!source || source->framebuffer == frame.state.framebuffer()) return false;
    const glm::vec2 lo = q.corners[0] * scale, hi = q.corners[2] * scale;
    auto near = [](glm::vec2 a, glm::vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; };
    for (int i = 0; i < 4; ++i)
        if (!near(q.uvs[i], kFullUv[i])) return false;
    // Corners 1 and 3 must match the box spanned by 0 and 2, which rules out rotation, and the box
    // must start on a whole pixel. At scale 2 a 320x180 picture has to measure 160x90 canvas
    // units.
    if (!near(q.corners[1] * scale, {hi.x, lo.y}) || !near(q.corners[3] * scale, {lo.x, hi.y}) || !near(lo, glm::round(lo)) ||
        !near(hi - lo, glm::vec2(source->width, source->height)))
        return false;
    Batch b{0, -1, int(vertices_.size() / 4), 0, clip, scissor, true};
    b.blitFrom = source->framebuffer;
    b.blitTo = target.Rows(glm::ivec4(target.origin.x + int(std::lround(lo.x)), target.origin.y + int(std::lround(lo.y)),
                                      source->width, source->height));
    b.blitUpsideDown = target.upsideDown;
    batches_.push_back(b);
    return true;
}

void GlCanvasPass::Draw(const CameraPass& pass, const GlTarget& target, GlFrame& frame) {
    if (pass.ui.empty()) return;
    glViewport(target.origin.x, target.origin.y, int(target.size.x), int(target.size.y));
    const glm::vec2 scale = target.scale;
    vertices_.clear();
    batches_.clear();
    named_.clear();
    GlPixelCounter* const pixels = frame.pixels;
    // Holds from one clip item to the next and starts off again in each call.
    bool clip = false;
    glm::ivec4 scissor{0};
    for (const UIItem& item : pass.ui) {
        if (const auto* q = std::get_if<UIQuad>(&item)) {
            // Blended with no alpha it changes no pixel (colour nor alpha), but would still
            // cost a software rasteriser every pixel it covers: faded-out widgets often stay.
            if (!q->opaque && q->color.a <= 0.0f) continue;
            if (AddCopy(*q, target, clip, scissor, frame)) {
                if (pixels) {
                    const glm::ivec4& r = batches_.back().blitTo;
                    pixels->Add("a copy of " + Named(*q), frame.pass, uint64_t(r.z) * uint64_t(r.w));
                }
                continue;
            }
            // One name for each quad that gets vertices, in the same order, because the counting
            // loop below indexes named_ by quad number; copies get none.
            if (pixels) named_.push_back(Named(*q));
            if (IsStretch(*q)) {
                // A batch of its own: no other quad shares its program.
                const GLuint texture = frame.resources.TextureFor(q->texture, false);
                batches_.push_back({texture, 2, int(vertices_.size() / 4), 1, clip, scissor, true});
                // White with mode 0, so the picture program can draw these vertices as well when
                // the stretch program did not build.
                for (int i = 0; i < 4; ++i)
                    vertices_.push_back({q->corners[i].x, q->corners[i].y, q->uvs[i].x, q->uvs[i].y, 1, 1, 1, 1, 0, 0, 0, 0, 0});
            } else if (q->texture)
                AddQuad(frame.resources.TextureFor(q->texture, false, DrawnScale(*q, scale)), q->corners, q->uvs, q->color,
                        Color(0, 0, 0, 0), 0.0f, clip, scissor, q->opaque);
            else
                AddQuad(0, q->corners, q->uvs, q->color, Color(0, 0, 0, 0), 2.0f, clip, scissor);
        } else if (const auto* t = std::get_if<UIText>(&item)) {
            if (t->color.a <= 0.0f && t->outline.a <= 0.0f) continue;  // as above
            const TextEntry* e = TextFor(*t, scale, frame);
            if (!e) continue;
            // Placed in target pixels on whole pixels (crisp), the fill aligned to the rectangle.
            glm::vec2 lo = t->min * scale, hi = t->max * scale;
            float w = float(e->width), h = float(e->height), o = float(e->outline);
            int horizontal = HorizontalOf(t->align), vertical = VerticalOf(t->align);
            // The image has an outline margin of o on each side, so it is shifted by o to line the
            // fill up with the edge. For a rectangle from 100 to 300, w = 84 and o = 2, x is 98 on
            // the left, 158 centred and 218 on the right.
            float x = horizontal == 0 ? lo.x - o : horizontal == 2 ? hi.x - w + o : (lo.x + hi.x - w) * 0.5f;
            float y = vertical == 0 ? hi.y - h + o : vertical == 2 ? lo.y - o : (lo.y + hi.y - h) * 0.5f;
            x = std::round(x);
            y = std::round(y);
            glm::vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            for (auto& c : corners) c /= scale;
            if (pixels) named_.push_back("the text \"" + t->text.substr(0, 40) + "\"");
            AddQuad(e->texture, corners, kFullUv, t->color, t->outline, 1.0f, clip, scissor);
        } else if (const auto* c = std::get_if<UIClip>(&item)) {
            clip = c->enabled && c->max.x > c->min.x && c->max.y > c->min.y;
            if (clip) {
                // Rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2
                // becomes 10 to 21.
                glm::vec2 lo = glm::floor(c->min * scale), hi = glm::ceil(c->max * scale);
                scissor = target.Rows(
                    glm::ivec4(target.origin.x + int(lo.x), target.origin.y + int(lo.y), int(hi.x - lo.x), int(hi.y - lo.y)));
            }
        }
    }
    if (batches_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Swapping bottom and top mirrors the picture without touching the vertices: y = 0 lands on
    // the lowest row normally and on the highest when upside down.
    glm::mat4 projection = target.upsideDown ? glm::ortho(0.0f, target.canvas.x, target.canvas.y, 0.0f, -1.0f, 1.0f)
                                             : glm::ortho(0.0f, target.canvas.x, 0.0f, target.canvas.y, -1.0f, 1.0f);
    // Done before the loop below so that a new program gets its projection too; stretchFailed_
    // stops a failed build from being tried again in each frame.
    if (!programs_[2] && !stretchFailed_ && std::any_of(batches_.begin(), batches_.end(), [](const Batch& b) { return b.kind == 2; }))
        stretchFailed_ = !Build(2, frame.state);  // then drawn as a picture: its colour is white
    for (int kind = 0; kind < 3; ++kind) {
        if (!programs_[kind]) continue;
        frame.state.UseProgram(programs_[kind]);
        glUniformMatrix4fv(projections_[kind], 1, GL_FALSE, glm::value_ptr(projection));
    }
    EnsureQuadIndices(frame.state, vertices_.size() / 4);
    frame.state.BindVao(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    // Tracks GL_BLEND as switched on above; b.opaque equals it exactly when the switch must
    // change.
    bool blending = true;
    for (const Batch& b : batches_) {
        if (b.blitFrom) {
            frame.state.SetScissor(b.clip, b.scissor);  // copies keep to the clip too
            glBindFramebuffer(GL_READ_FRAMEBUFFER, b.blitFrom);
            const glm::ivec4& r = b.blitTo;
            // Giving the source from r.w down to 0 makes the blit flip it vertically; the sizes
            // are equal, so GL_NEAREST copies pixel for pixel.
            glBlitFramebuffer(0, b.blitUpsideDown ? r.w : 0, r.z, b.blitUpsideDown ? 0 : r.w, r.x, r.y, r.x + r.z, r.y + r.w,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.state.framebuffer());
            ++frame.stats.uiBatches;
            continue;
        }
        // Blending reads every pixel back; an opaque picture (a camera's view) need not.
        if (b.opaque == blending) {
            blending = !b.opaque;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        frame.state.SetScissor(b.clip, b.scissor);
        // Kind -1, and kind 2 without its program, fall back to the picture program.
        frame.state.UseProgram(programs_[(b.kind == 1 || b.kind == 2) && programs_[b.kind] ? b.kind : 0]);
        frame.state.BindTexture(0, b.texture ? b.texture : frame.resources.white());
        if (pixels) {
            for (int q = b.firstQuad; q < b.firstQuad + b.quads; ++q) {  // one by one, each counted
                pixels->Begin(named_[size_t(q)], frame.pass);
                glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(size_t(q) * 6 * sizeof(uint32_t)));
                pixels->End();
            }
        } else {
            glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(b.firstQuad) * 6 * sizeof(uint32_t)));
        }
        ++frame.stats.uiBatches;
    }
    frame.state.SetScissor(false, {});
    glDisable(GL_BLEND);
}

}  // namespace engine
