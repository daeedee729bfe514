/*
 * Turns textures, render textures and meshes into GL objects the first time a draw asks for them,
 * and hands back the cached copy while it still matches its source. TextureFor and RenderTarget
 * stamp each copy with the current frame number, and BeginFrame uses those stamps to free what has
 * sat idle. A copy that dies only queues its GL names under a mutex; CollectGarbage later deletes
 * them where the context is current. Binding goes through the shared GlState cache, so deleting
 * names that may still be bound must be followed by its Forget.
 */
#include "engine/backend/sdl/GlResources.h"

#include <algorithm>
#include <cstddef>

#include "engine/backend/sdl/GlState.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl;

// Makes no GL call, since this may run on a thread without the context. The shared owner keeps the
// list and its mutex valid even after the GlResources is gone; once alive is false the names are
// simply dropped.
GlTexture::~GlTexture() {
    std::lock_guard lock(owner->mutex);
    if (!owner->alive) return;
    if (texture) owner->textures.push_back(texture);
    if (framebuffer) owner->framebuffers.push_back(framebuffer);
    if (depth) owner->renderbuffers.push_back(depth);
}

// Vertex and index buffers share one list, as the same GL call deletes both. A mesh without
// indices has ebo 0 and queues nothing for it.
GlMesh::~GlMesh() {
    std::lock_guard lock(owner->mutex);
    if (!owner->alive) return;
    if (vao) owner->vertexArrays.push_back(vao);
    if (vbo) owner->buffers.push_back(vbo);
    if (ebo) owner->buffers.push_back(ebo);
}

// Acts on whichever texture is bound, so bind first. The mipmaps flag matters only with linear
// filtering: (false, true, true) still minifies with GL_NEAREST.
void ConfigureSampling(bool linear, bool repeat, bool mipmaps) {
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    // The nearest mip level, filtered: half the texture reads of blending two levels, which a
    // software rasteriser pays on every pixel; the game's pictures hardly show the difference.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? (mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR) : GL_NEAREST);
}

// So that v = 0 is the picture's bottom row, as sprites count.
void FlipRowsInto(const uint8_t* rows, int width, int height, int bytesPerPixel, std::vector<uint8_t>& out) {
    // With a 2x3 RGBA picture the stride is 8 bytes, and output row 0 is read from byte 16, the
    // last source row. The source must not lie in `out`, which may be reallocated by the resize.
    size_t stride = size_t(width) * size_t(bytesPerPixel);
    out.resize(stride * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(rows + size_t(height - 1 - y) * stride, stride, out.data() + size_t(y) * stride);
}

GlResources::GlResources(GlState& state) : state_(state) {
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    state_.BindTexture(0, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // GL's default minifying filter expects mip levels; without this call the single-level texture
    // would be incomplete and not sample as white.
    ConfigureSampling(false, true, false);
}

// Needs the context current. The queue is emptied before alive turns false, as names queued
// earlier would otherwise never be deleted. CollectGarbage takes the same non-recursive mutex, so
// the lock here starts only after it returns.
GlResources::~GlResources() {
    CollectGarbage();
    {
        std::lock_guard lock(garbage_->mutex);
        garbage_->alive = false;
    }
    glDeleteTextures(1, &white_);
}

void GlResources::CollectGarbage() {
    std::lock_guard lock(garbage_->mutex);
    auto free = [](std::vector<GLuint>& v, auto fn) {
        if (!v.empty()) fn(GLsizei(v.size()), v.data());
        v.clear();
    };
    // Worked out before the deletions, because the lambda empties each list.
    bool any = !garbage_->textures.empty() || !garbage_->vertexArrays.empty() || !garbage_->framebuffers.empty();
    free(garbage_->textures, glDeleteTextures);
    free(garbage_->buffers, glDeleteBuffers);
    free(garbage_->vertexArrays, glDeleteVertexArrays);
    free(garbage_->framebuffers, glDeleteFramebuffers);
    free(garbage_->renderbuffers, glDeleteRenderbuffers);
    if (any) state_.Forget();  // deleted names may have been bound
}

// The counter moves first, so idle ages are measured against the frame about to be drawn. The idle
// sweeps run after CollectGarbage has released the mutex: a sweep may hold the last reference to a
// copy, whose destructor locks it.
void GlResources::BeginFrame() {
    ++frame_;
    CollectGarbage();
    FreeIdleTargets();
    FreeIdlePictures();
}

void GlResources::FreeIdlePictures() {
    bool freed = false;
    for (size_t i = 0; i < pictures_.size();) {
        std::shared_ptr<GlTexture> t = pictures_[i].lock();
        if (!t || !t->texture) {  // gone, or freed already (it signs in again when uploaded)
            // The last entry fills the gap, so i stays put and the moved entry is examined next.
            pictures_[i] = std::move(pictures_.back());
            pictures_.pop_back();
            continue;
        }
        // A picture last used in frame 100 survives frame 400 (age 300) and is freed in frame 401.
        if (frame_ - t->lastUsed > kIdlePictureFrames) {
            glDeleteTextures(1, &t->texture);
            t->texture = 0;
            t->version = 0;  // uploaded again when next drawn
            freed = true;
        }
        ++i;
    }
    if (freed) state_.Forget();
}


// Unlike a picture, a freed target stays listed until its GlTexture dies. Its zeroed size fails
// RenderTarget's match, so the next use builds a new GlTexture, and the old one has no names left
// to queue.
void GlResources::FreeIdleTargets() {
    bool freed = false;
    for (size_t i = 0; i < targets_.size();) {
        std::shared_ptr<GlTexture> t = targets_[i].lock();
        if (!t) {
            targets_[i] = std::move(targets_.back());
            targets_.pop_back();
            continue;
        }
        if (t->texture && frame_ - t->lastUsed > kIdleFrames) {
            glDeleteTextures(1, &t->texture);
            glDeleteFramebuffers(1, &t->framebuffer);
            if (t->depth) glDeleteRenderbuffers(1, &t->depth);
            t->texture = t->framebuffer = t->depth = 0;
            t->width = t->height = 0;  // made again on its next use
            freed = true;
        }
        ++i;
    }
    if (freed) state_.Forget();
}

// Source row pair 0 lands in the last output row. An odd last column or row would be dropped,
// though the stride still spans the full width.
void HalveRowsInto(const uint8_t* rows, int width, int height, std::vector<uint8_t>& out) {
    const int w = width / 2, h = height / 2;
    out.resize(size_t(w) * size_t(h) * 4);
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* top = rows + size_t(2 * y) * stride;
        const uint8_t* bottom = top + stride;
        uint8_t* to = out.data() + size_t(h - 1 - y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // Two source pixels of 4 bytes make one output pixel, hence the step of 8. The sum
                // is done in int and the 2 rounds to nearest: 10, 20, 30 and 41 give 103 / 4 = 25,
                // and four 255s give 255.
                const size_t i = size_t(x) * 8 + size_t(c);
                to[size_t(x) * 4 + size_t(c)] = uint8_t((top[i] + top[i + 4] + bottom[i] + bottom[i + 4] + 2) / 4);
            }
    }
}

const uint8_t* GlResources::FlipRows(const uint8_t* rows, int width, int height, int bytesPerPixel) {
    FlipRowsInto(rows, width, height, bytesPerPixel, scratch_);
    return scratch_.data();
}

// Keyed by the object's address, so a texture that fails in every frame logs one line.
void GlResources::WarnOnce(const void* what, const std::string& message) {
    if (warned_.insert(what).second) log::Warning(message);
}

// Render textures take their own path and ignore both mipmaps and drawnScale. For pictures, a
// matching copy is returned at once; otherwise the pixels are uploaded into the existing GL name
// if there is one.
GLuint GlResources::TextureFor(const Texture* t, bool mipmaps, float drawnScale) {
    if (!t) return white_;
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
        GlTexture* target = RenderTarget(*rt);
        return target ? target->texture : white_;
    }
    const int w = t->width(), h = t->height();
    auto data = std::static_pointer_cast<GlTexture>(t->deviceData);
    // Up to date: the pixels are not asked for, as they may have been freed after the upload.
    const bool wantsFull = mipmaps || drawnScale > kHalvedUpTo;
    // A changed filter or wrap also fails this test and costs a full upload, not just new sampling
    // settings. A halved copy passes at a drawnScale of 0.75 without mipmaps, but not at 0.8.
    if (data && data->owner == garbage_ && data->texture && data->version == t->version() && data->width == w &&
        data->height == h && data->linear == t->filterLinear && data->repeat == t->repeat && !(data->halved && wantsFull)) {
        data->lastUsed = frame_;
        // The levels are built from the copy GL already holds, so the CPU pixels are not needed.
        // That copy is full size here, since asking for mipmaps rules out a halved one.
        if (mipmaps && t->filterLinear && !data->mipmapped) {  // shown flat first, now on a surface
            state_.BindTexture(0, data->texture);
            glGenerateMipmap(GL_TEXTURE_2D);
            ConfigureSampling(true, t->repeat, true);
            data->mipmapped = true;
        }
        return data->texture;
    }
    // glTexImage2D would read past the end of a short buffer: 64x64 needs 16384 bytes. The sign
    // checks come first because a negative size would turn huge as size_t.
    if (w <= 0 || h <= 0 || t->pixels().size() < size_t(w) * size_t(h) * 4) {
        WarnOnce(t, "Render: a texture of " + std::to_string(w) + "x" + std::to_string(h) + " with " +
                        std::to_string(t->pixels().size()) + " bytes of pixels is drawn plain white");
        return white_;
    }
    if (!data || data->owner != garbage_) {
        data = std::make_shared<GlTexture>();
        data->owner = garbage_;
        t->deviceData = data;
    }
    // Only a new GL name signs in for the idle sweep; a new version reuses the name and its entry.
    if (!data->texture) {
        glGenTextures(1, &data->texture);
        pictures_.push_back(data);
    }
    data->lastUsed = frame_;
    state_.BindTexture(0, data->texture);
    const bool mipmapped = mipmaps && t->filterLinear;
    ConfigureSampling(t->filterLinear, t->repeat, mipmapped);
    // Not halved again once a draw asked for the full size (no upload back and forth), nor when
    // the halves would not be whole pixels, nor a small picture or one drawn pixel for pixel
    // (nearest filtering).
    const bool halve =
        !wantsFull && !data->halved && t->filterLinear && w % 2 == 0 && h % 2 == 0 && w >= 64 && h >= 64;
    // A 512x256 picture drawn at 0.5 goes up as 256x128, taking 131072 bytes instead of 524288.
    if (halve) {
        HalveRowsInto(t->pixels().data(), w, h, scratch_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w / 2, h / 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, FlipRows(t->pixels().data(), w, h, 4));
    }
    data->halved = halve;
    // Must follow glTexImage2D, as the smaller levels are computed from level 0.
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    data->mipmapped = mipmapped;
    data->version = t->version();
    // The picture's size even when halved, because the up-to-date test compares it with the
    // Texture's own size.
    data->width = w;
    data->height = h;
    data->linear = t->filterLinear;
    data->repeat = t->repeat;
    // GL holds its own copy now: a picture that can decode again gives its pixels back, and the
    // flipped copy (a picture's size) goes too; text images keep the scratch, they are small.
    t->ReleaseDecodedPixels();
    scratch_.clear();
    scratch_.shrink_to_fit();
    return data->texture;
}

// The result belongs to rt.deviceData. A resized target gets a new GlTexture, and the old one
// queues its names when its last reference goes. An incomplete framebuffer is logged but still
// returned.
GlTexture* GlResources::RenderTarget(const RenderTexture& rt) {
    const int w = rt.width(), h = rt.height();
    if (w <= 0 || h <= 0) {
        WarnOnce(&rt, "Render: a render texture of " + std::to_string(w) + "x" + std::to_string(h) + " is not drawn into");
        return nullptr;
    }
    auto data = std::static_pointer_cast<GlTexture>(rt.deviceData);
    if (data && data->owner == garbage_ && data->width == w && data->height == h) {
        data->lastUsed = frame_;
        if (data->linear != rt.filterLinear) {
            state_.BindTexture(0, data->texture);
            ConfigureSampling(rt.filterLinear, false, false);
            data->linear = rt.filterLinear;
        }
        return data.get();
    }
    data = std::make_shared<GlTexture>();
    data->owner = garbage_;
    data->width = w;
    data->height = h;
    data->lastUsed = frame_;
    data->linear = rt.filterLinear;
    targets_.push_back(data);
    glGenTextures(1, &data->texture);
    state_.BindTexture(0, data->texture);
    ConfigureSampling(rt.filterLinear, false, false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Creation can happen in the middle of a pass, when TextureFor samples a target not yet made,
    // so the pass's own framebuffer is remembered and bound again below.
    GLuint previous = state_.framebuffer();
    glGenFramebuffers(1, &data->framebuffer);
    state_.BindFramebuffer(data->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, data->texture, 0);
    if (rt.depthBits() > 0) {
        glGenRenderbuffers(1, &data->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, data->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, data->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::Error("Render: the framebuffer of a " + std::to_string(w) + "x" + std::to_string(h) + " render texture is incomplete");
    // glClear respects the scissor box; left on, it would leave part of the new picture with
    // undefined contents.
    state_.SetScissor(false, {});
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (previous != GlState::kUnbound) state_.BindFramebuffer(previous);
    rt.deviceData = data;
    return data.get();
}

// Vertices and indices are taken as they stand at the first use: there is no version check, so
// later edits do not reach a copy this device already made.
GlMesh* GlResources::MeshFor(const Mesh* m) {
    if (!m || m->vertices().empty()) return nullptr;
    auto data = std::static_pointer_cast<GlMesh>(m->deviceData);
    if (data && data->owner == garbage_) return data.get();
    data = std::make_shared<GlMesh>();
    data->owner = garbage_;
    const auto& vertices = m->vertices();
    const auto& indices = m->indices();
    glGenVertexArrays(1, &data->vao);
    glGenBuffers(1, &data->vbo);
    // Bound before the calls below, because the vertex array records the attribute layout, each
    // attribute's source buffer and the index buffer binding.
    state_.BindVao(data->vao);
    glBindBuffer(GL_ARRAY_BUFFER, data->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    for (GLuint a = 3; a <= 11; ++a) {  // per instance; the mesh pass points them at its instances
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    if (!indices.empty()) {
        // One bad index rejects the whole mesh: with 4 vertices, index 4 already reads past the
        // buffer.
        bool inRange = std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
        if (inRange) {
            glGenBuffers(1, &data->ebo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, data->ebo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
            data->indexed = true;
            data->count = GLsizei(indices.size());
        } else {
            log::Error("Render: the mesh \"" + m->name() + "\" has indices past its " + std::to_string(vertices.size()) +
                       " vertices; it is not drawn");
        }
    } else {
        data->count = GLsizei(vertices.size());
    }
    // Stored for a rejected mesh too, with its count still 0, so the check and its error do not
    // repeat each frame.
    m->deviceData = data;
    return data.get();
}

}  // namespace engine
