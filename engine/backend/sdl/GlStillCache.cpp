#include "engine/backend/sdl/GlStillCache.h"

#include <algorithm>
#include <string>

#include "engine/backend/sdl/GlPixelCounter.h"
#include "engine/backend/sdl/GlState.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {

using namespace gl;

namespace {

template <class... T>
void Append(std::vector<unsigned char>& key, const T&... values) {
    auto one = [&key](const auto& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        key.insert(key.end(), bytes, bytes + sizeof(value));
    };
    (one(values), ...);
}

// Everything the still draws' pixels depend on (the clear colour shows between them).
void Describe(const CameraPass& pass, const GlTarget& target, const std::vector<const MeshDraw*>& still,
              std::vector<unsigned char>& key) {
    key.clear();
    Append(key, target.framebuffer, target.viewport, pass.clearColor, pass.view, pass.projection, pass.cameraPosition,
           pass.ambient, pass.lights.size());
    for (const LightDraw& l : pass.lights) Append(key, l.directional, l.direction, l.position, l.color, l.intensity, l.range);
    for (const MeshDraw* d : still) {
        Append(key, d->mesh, d->model, d->material);
        if (const Material* m = d->material) {
            auto gloss = m->floats.find("_Glossiness");
            Append(key, m->shader, m->color, m->mainTexture.get(), gloss != m->floats.end() ? gloss->second : -1.0f);
        }
    }
}

void ClearErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Colour and depth from one framebuffer's rectangle to another's of the same size.
void Copy(GLuint from, glm::ivec2 fromAt, GLuint to, glm::ivec2 toAt, glm::ivec2 size, bool depth) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(fromAt.x, fromAt.y, fromAt.x + size.x, fromAt.y + size.y, toAt.x, toAt.y, toAt.x + size.x, toAt.y + size.y,
                      GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
}

// A stage (bound) starts as its camera would find the window: cleared as the camera clears, or,
// for a camera that clears less than a colour (one that keeps nothing), holding the window's
// picture so far, turned upside down as the stage is, with its depth cleared (the window has none
// to keep).
void StartStage(const CameraPass& pass, const GlTarget& window, const GlTarget& stage, GlState& state) {
    glDepthMask(GL_TRUE);
    if (pass.clear == ClearMode::SolidColor) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const glm::ivec4& v = window.viewport;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, stage.framebuffer);
    glBlitFramebuffer(v.x, v.y, v.x + v.z, v.y + v.w, 0, v.w, v.z, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    state.NoteFramebuffer(stage.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, stage.framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace

GlStillCache::~GlStillCache() {
    for (Entry& e : entries_) {
        Release(e.picture);
        Release(e.stage);
    }
}

void GlStillCache::Release(Buffers& b) {
    if (b.framebuffer) glDeleteFramebuffers(1, &b.framebuffer);
    if (b.flat) glDeleteFramebuffers(1, &b.flat);
    if (b.color) glDeleteTextures(1, &b.color);
    if (b.depth) glDeleteRenderbuffers(1, &b.depth);
    b = {};
}

// A colour texture and a depth buffer as the render textures have them, or with the colour in
// the window's byte order (a stage and its picture), so that copies between them and their
// target are plain copies. Leaves the new framebuffer bound.
bool GlStillCache::Make(Buffers& b, glm::ivec2 size, bool depth, bool windowOrder, GlFrame& frame) {
    glGenFramebuffers(1, &b.framebuffer);
    frame.state.BindFramebuffer(b.framebuffer);
    glGenTextures(1, &b.color);
    frame.state.BindTexture(0, b.color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
#ifdef GL_BGRA
    // A format left to the driver, handed blue-first bytes, is stored blue first.
    if (windowOrder)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    else
#else
    (void)windowOrder;
#endif
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &b.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Release(b);
    return false;
}

// A stage: colour in the window's byte order and depth, and a second framebuffer of the colour
// alone for the canvas (GlStage).
bool GlStillCache::MakeStage(Buffers& b, glm::ivec2 size, GlFrame& frame) {
    if (!Make(b, size, true, true, frame)) return false;
    glGenFramebuffers(1, &b.flat);
    frame.state.BindFramebuffer(b.flat);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Release(b);
    return false;
}

bool GlStillCache::WindowHasDepth(GlFrame& frame) {
    if (windowDepth_ < 0) {
        frame.state.BindFramebuffer(0);
        ClearErrors();
        GLint type = GL_NONE, bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        ClearErrors();
        windowDepth_ = bits > 0 ? 1 : 0;
    }
    return windowDepth_ == 1;
}

size_t GlStillCache::EntryFor(const GlTarget& target, GlFrame& frame) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.target == target.framebuffer && e.viewport == target.viewport; });
    if (it == entries_.end()) {
        Entry e;
        e.target = target.framebuffer;
        e.viewport = target.viewport;
        frame.state.BindFramebuffer(target.framebuffer);
        if (target.framebuffer == 0) {
            // The window: staged. A multisampled window cannot take a copy at all.
            GLint samples = 0;
            glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
            e.staged = true;
            e.depth = true;
            e.windowOrder = true;
            e.refused = samples > 0;
        } else {
            // A render texture: its depth, if it has one, is a 24-bit buffer (GlResources).
            GLint type = GL_NONE;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            e.depth = type != GL_NONE;
            e.windowOrder = target.upsideDown;  // the screen drawn on a stage
        }
        entries_.push_back(std::move(e));
        it = entries_.end() - 1;
    }
    it->lastUsed = frame.number;
    return size_t(it - entries_.begin());
}

const GlTarget& GlStillCache::Begin(const CameraPass& pass, const GlTarget& target, const std::vector<const MeshDraw*>& still,
                                    GlFrame& frame, bool& copied, const std::function<void()>& clearTarget) {
    copied = false;
    current_ = entries_.size();
    staging_ = false;
    // Only a camera that clears its viewport to a colour: what lay there before is then no part
    // of the picture.
    const bool keepable =
        !still.empty() && pass.clear == ClearMode::SolidColor && target.viewport.z > 0 && target.viewport.w > 0;
    // A window without depth of its own: every camera with meshes draws on a stage, kept or not.
    const bool mustStage =
        kInUse && target.framebuffer == 0 && target.viewport.z > 0 && target.viewport.w > 0 && !WindowHasDepth(frame);
    const size_t index = keepable || mustStage ? EntryFor(target, frame) : entries_.size();
    Entry* entry = index < entries_.size() ? &entries_[index] : nullptr;
    const glm::ivec2 size = entry ? glm::ivec2(entry->viewport.z, entry->viewport.w) : glm::ivec2(0);
    if (entry && !entry->refused && entry->staged && !entry->stage.framebuffer && !MakeStage(entry->stage, size, frame))
        entry->refused = true;
    if (!entry || entry->refused || !entry->staged) {
        frame.state.BindFramebuffer(target.framebuffer);
        glViewport(target.viewport.x, target.viewport.y, target.viewport.z, target.viewport.w);
        clearTarget();
    }
    if (!entry || entry->refused) {
        if (mustStage && !warnedStage_) {
            warnedStage_ = true;
            log::Warning("Render: no stage can be made for the window, which has no depth buffer; meshes are drawn without depth");
        }
        return target;
    }
    Entry& e = *entry;
    current_ = index;
    original_ = target;
    staging_ = e.staged;
    const GlTarget* at = &target;
    if (e.staged) {
        stageTarget_ = target;
        stageTarget_.framebuffer = e.stage.framebuffer;
        stageTarget_.origin = glm::ivec2(0);
        stageTarget_.size = glm::vec2(size);
        stageTarget_.viewport = glm::ivec4(0, 0, size);
        stageTarget_.upsideDown = true;
        at = &stageTarget_;
    }
    frame.state.SetScissor(false, {});
    if (keepable) Describe(pass, target, still, key_);
    if (keepable && e.kept && key_ == e.key) {
        Copy(e.picture.framebuffer, {0, 0}, at->framebuffer, glm::ivec2(at->viewport), size, e.depth);
        frame.state.NoteFramebuffer(at->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, at->framebuffer);
        e.keepNext = false;
        copied = true;
    } else {
        e.keepNext = keepable && key_ == e.lastKey;
        if (keepable) e.lastKey.swap(key_);
        frame.state.BindFramebuffer(at->framebuffer);
        if (e.staged) StartStage(pass, target, *at, frame.state);
    }
    glViewport(at->viewport.x, at->viewport.y, at->viewport.z, at->viewport.w);
    return *at;
}

void GlStillCache::Drawn(GlFrame& frame) {
    if (current_ >= entries_.size()) return;
    Entry& e = entries_[current_];
    if (!e.keepNext || e.refused) return;
    e.keepNext = false;
    const glm::ivec2 size(e.viewport.z, e.viewport.w);
    const GLuint drawn = e.staged ? e.stage.framebuffer : e.target;
    const glm::ivec2 at = e.staged ? glm::ivec2(0) : glm::ivec2(e.viewport);
    if (!e.picture.framebuffer && !Make(e.picture, size, e.depth, e.windowOrder, frame)) {
        e.refused = true;
        frame.state.BindFramebuffer(drawn);
        return;
    }
    ClearErrors();
    Copy(drawn, at, e.picture.framebuffer, {0, 0}, size, e.depth);
    frame.state.NoteFramebuffer(drawn);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
    if (glGetError() != GL_NO_ERROR) {
        Release(e.picture);
        e.refused = true;
        if (!warned_) {
            warned_ = true;
            log::Info("Render: the driver refuses to copy a camera's picture; its still scenery is drawn every frame");
        }
        return;
    }
    e.key = e.lastKey;
    e.kept = true;
}

GlStage GlStillCache::Show(GlFrame& frame) {
    if (current_ >= entries_.size() || !staging_) return {};
    Entry& e = entries_[current_];
    current_ = entries_.size();
    staging_ = false;
    const glm::ivec4& v = original_.viewport;
    if (frame.pixels) frame.pixels->Add("the stage shown on the screen (a copy)", frame.pass, uint64_t(v.z) * uint64_t(v.w));
    if (!e.refused && v == glm::ivec4(original_.origin, glm::ivec2(original_.size))) return {e.stage.framebuffer, e.stage.flat};
    frame.state.SetScissor(false, {});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, e.stage.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, original_.framebuffer);
    glBlitFramebuffer(0, v.w, v.z, 0, v.x, v.y, v.x + v.z, v.y + v.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);  // right way up
    frame.state.NoteFramebuffer(original_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, original_.framebuffer);
    glViewport(v.x, v.y, v.z, v.w);
    if (e.refused) Release(e.stage);  // no picture can be kept: later frames draw on the window
    return {};
}

void GlStillCache::EndFrame(uint64_t frame) {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (frame - entries_[i].lastUsed <= kIdleFrames) continue;
        Release(entries_[i].picture);
        Release(entries_[i].stage);
        entries_.erase(entries_.begin() + std::ptrdiff_t(i));
    }
    current_ = entries_.size();
    staging_ = false;
}

}  // namespace engine
