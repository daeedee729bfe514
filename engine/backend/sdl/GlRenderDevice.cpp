// The OpenGL render device. The game's screen is drawn into an offscreen framebuffer of the
// letter-box size, then copied into the window between black bars and presented; that copy stays
// readable for screenshots. GL state changes go through small caches (framebuffer, program,
// vertex array, texture units, scissor) so that hundreds of draws cost little.
#include "engine/backend/sdl/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlShaders.h"
#include "engine/backend/sdl/LetterBox.h"
#include "engine/backend/sdl/TextRaster.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl;

namespace {

constexpr GLuint kUnbound = 0xFFFFFFFFu;
constexpr uint64_t kTextKeepFrames = 180;  // a text unused this long gives its texture back
constexpr size_t kTextCacheLimit = 1024;

// GL names given up by textures and meshes that die while the device lives. They may die
// anywhere (another context current, another thread), so the device deletes them at the start
// of its next frame. Once the device is gone, its context took them along.
struct Garbage {
    std::mutex mutex;
    bool alive = true;
    std::vector<GLuint> textures, buffers, vertexArrays, framebuffers, renderbuffers;
};

struct GlTexture {
    std::shared_ptr<Garbage> owner;
    GLuint texture = 0, framebuffer = 0, depth = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
    bool linear = true, repeat = false;
    ~GlTexture() {
        std::lock_guard lock(owner->mutex);
        if (!owner->alive) return;
        if (texture) owner->textures.push_back(texture);
        if (framebuffer) owner->framebuffers.push_back(framebuffer);
        if (depth) owner->renderbuffers.push_back(depth);
    }
};

struct GlMesh {
    std::shared_ptr<Garbage> owner;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    bool indexed = false;
    ~GlMesh() {
        std::lock_guard lock(owner->mutex);
        if (!owner->alive) return;
        if (vao) owner->vertexArrays.push_back(vao);
        if (vbo) owner->buffers.push_back(vbo);
        if (ebo) owner->buffers.push_back(ebo);
    }
};

struct MeshProgram {
    GLuint id = 0;
    bool lit = false, failed = false;
    int lights = 0, projectors = 0;
    GLint viewProjection = -1, opaque = -1;
    GLint ambient = -1, cameraPosition = -1, lightVector = -1, lightColor = -1;
    GLint projectorMatrix = -1, projectorColor = -1, projectorDirection = -1;
};

// What differs between draws of one mesh: placement, normal matrix, material colour, gloss.
struct MeshInstance {
    glm::mat4 model;
    glm::vec3 normal0, normal1, normal2;
    glm::vec4 color;
    float gloss;
};

// Consecutive draws of one mesh with one program and texture, drawn in one instanced call.
struct MeshGroup {
    GlMesh* mesh;
    bool lit;
    GLuint texture;
    int first, count;
    bool transparent;
    bool mirrored;  // drawn with a mirroring model matrix: its windings turn round
    float nearest;  // distance from the camera of its nearest instance
};

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float outlineR, outlineG, outlineB, outlineA;
    float mode;  // 0: texture x colour, 1: text coverage, 2: colour alone
};

struct UiBatch {
    GLuint texture;  // 0 while only plain quads are in it
    int firstQuad, quads;
    bool clip;
    glm::ivec4 scissor;
    bool opaque;  // drawn without blending
    GLuint blitFrom = 0;  // not 0: a copy of this framebuffer to blitTo instead of quads
    glm::ivec4 blitTo{0};  // x, y, width, height in target pixels
};

struct TextEntry {
    GLuint texture = 0;  // 0: nothing to draw (blank text)
    int width = 0, height = 0, outline = 0;
    uint64_t lastUsed = 0;
};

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

// The direction a projector looks along (world), from its view-projection matrix.
glm::vec3 ProjectorDirection(const glm::mat4& viewProjection) {
    glm::mat4 inv = glm::inverse(viewProjection);
    glm::vec4 a = inv * glm::vec4(0, 0, -1, 1), b = inv * glm::vec4(0, 0, 1, 1);
    if (std::fabs(a.w) < 1e-12f || std::fabs(b.w) < 1e-12f) return {0, -1, 0};
    glm::vec3 d = glm::vec3(b) / b.w - glm::vec3(a) / a.w;
    float len = glm::length(d);
    return len > 1e-12f ? d / len : glm::vec3(0, -1, 0);
}

bool IsTransparent(ShaderKind k) { return k == ShaderKind::Transparent || k == ShaderKind::UnlitTransparent; }
bool IsLit(ShaderKind k) { return k == ShaderKind::Lit || k == ShaderKind::Transparent; }

}  // namespace

struct GlRenderDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::shared_ptr<Garbage> garbage = std::make_shared<Garbage>();
    // [lit][lights][projectors], each built when first needed (unlit ones use lights 0).
    MeshProgram programs[2][kMaxLights + 1][kMaxProjectors + 1];
    GLuint uiProgram = 0;
    GLint uiProjection = -1;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    size_t uiQuadCapacity = 0;
    GLuint white = 0;
    GLuint instanceVbo = 0;
    Material defaultMaterial;

    // The game's screen (offscreen) and where it goes in the window.
    GLuint screenTexture = 0, screenFbo = 0, screenDepth = 0;
    glm::ivec2 screen{0, 0};
    LetterBox box;
    glm::ivec2 drawable{0, 0};
    bool presented = false;

    // State caches.
    GLuint boundFbo = kUnbound, boundProgram = kUnbound, boundVao = kUnbound;
    GLuint boundTexture[1 + kMaxProjectors]{};
    int activeUnit = -1;
    bool scissorOn = false;
    glm::ivec4 scissorRect{-1};

    TextRaster text;
    std::unordered_map<std::string, TextEntry> texts;
    uint64_t frame = 0;
    Stats stats;

    // Scratch space kept between frames.
    std::vector<uint8_t> scratch;
    std::vector<std::pair<float, const MeshDraw*>> opaque;
    std::vector<std::pair<float, const MeshDraw*>> transparent;
    std::vector<MeshInstance> instances;
    std::vector<MeshGroup> groups;
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
    std::unordered_set<const void*> warned;
    std::string textKey;

    // --- state ---------------------------------------------------------------------------------
    void ForgetState() {
        boundFbo = boundProgram = boundVao = kUnbound;
        for (auto& t : boundTexture) t = kUnbound;
        activeUnit = -1;
        scissorOn = true;
        SetScissor(false, {});
    }
    void BindFramebuffer(GLuint f) {
        if (boundFbo == f) return;
        glBindFramebuffer(GL_FRAMEBUFFER, f);
        boundFbo = f;
    }
    void UseProgram(GLuint p) {
        if (boundProgram == p) return;
        glUseProgram(p);
        boundProgram = p;
    }
    void BindVao(GLuint v) {
        if (boundVao == v) return;
        glBindVertexArray(v);
        boundVao = v;
    }
    void BindTexture(int unit, GLuint t) {
        if (boundTexture[unit] == t) return;
        if (activeUnit != unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            activeUnit = unit;
        }
        glBindTexture(GL_TEXTURE_2D, t);
        boundTexture[unit] = t;
    }
    void SetScissor(bool on, glm::ivec4 r) {
        if (on != scissorOn) {
            on ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
            scissorOn = on;
        }
        if (on && r != scissorRect) {
            glScissor(r.x, r.y, std::max(0, r.z), std::max(0, r.w));
            scissorRect = r;
        }
    }
    void WarnOnce(const void* what, const std::string& message) {
        if (warned.insert(what).second) log::Warning(message);
    }

    void CollectGarbage() {
        std::lock_guard lock(garbage->mutex);
        auto free = [](std::vector<GLuint>& v, auto fn) {
            if (!v.empty()) fn(GLsizei(v.size()), v.data());
            v.clear();
        };
        bool any = !garbage->textures.empty() || !garbage->vertexArrays.empty() || !garbage->framebuffers.empty();
        free(garbage->textures, glDeleteTextures);
        free(garbage->buffers, glDeleteBuffers);
        free(garbage->vertexArrays, glDeleteVertexArrays);
        free(garbage->framebuffers, glDeleteFramebuffers);
        free(garbage->renderbuffers, glDeleteRenderbuffers);
        if (any) ForgetState();  // deleted names may have been bound
    }

    // --- programs ------------------------------------------------------------------------------
    MeshProgram MakeMeshProgram(bool withLight, int lights, int projectors) {
        MeshProgram p;
        p.lit = withLight;
        p.lights = withLight ? lights : 0;
        p.projectors = projectors;
        p.id = BuildProgram(withLight ? "lit mesh" : "unlit mesh", MeshVertexSource(withLight, p.lights, projectors),
                            MeshFragmentSource(withLight, p.lights, projectors));
        if (!p.id) throw std::runtime_error("the mesh shaders do not build (see the log)");
        auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.viewProjection = at("u_viewProjection");
        p.opaque = at("u_opaque");
        p.ambient = at("u_ambient");
        p.cameraPosition = at("u_cameraPosition");
        p.lightVector = at("u_lightVector");
        p.lightColor = at("u_lightColor");
        p.projectorMatrix = at("u_projectorMatrix");
        p.projectorColor = at("u_projectorColor");
        p.projectorDirection = at("u_projectorDirection");
        UseProgram(p.id);
        glUniform1i(at("u_mainTex"), 0);
        const char* samplers[kMaxProjectors] = {"u_projector0", "u_projector1", "u_projector2", "u_projector3"};
        for (int i = 0; i < kMaxProjectors; ++i) glUniform1i(at(samplers[i]), 1 + i);
        return p;
    }

    MeshProgram* ProgramFor(bool withLight, int lights, int projectors) {
        if (!withLight) lights = 0;
        MeshProgram& p = programs[withLight][lights][projectors];
        if (!p.id && !p.failed) {
            try {
                p = MakeMeshProgram(withLight, lights, projectors);
            } catch (const std::exception&) {
                p.failed = true;  // logged by BuildProgram; its meshes are not drawn
            }
        }
        return p.id ? &p : nullptr;
    }

    void MakeUiPipeline() {
        uiProgram = BuildProgram("canvas", UiVertexSource(), UiFragmentSource());
        if (!uiProgram) throw std::runtime_error("the canvas shaders do not build (see the log)");
        uiProjection = glGetUniformLocation(uiProgram, "u_projection");
        UseProgram(uiProgram);
        glUniform1i(glGetUniformLocation(uiProgram, "u_texture"), 0);
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiEbo);
        BindVao(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo);
        const auto stride = GLsizei(sizeof(UiVertex));
        auto attrib = [&](GLuint index, GLint size, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        };
        attrib(0, 2, offsetof(UiVertex, x));
        attrib(1, 2, offsetof(UiVertex, u));
        attrib(2, 4, offsetof(UiVertex, r));
        attrib(3, 4, offsetof(UiVertex, outlineR));
        attrib(4, 1, offsetof(UiVertex, mode));
    }

    void EnsureQuadIndices(size_t quads) {
        if (quads <= uiQuadCapacity) return;
        size_t capacity = std::max<size_t>(256, uiQuadCapacity);
        while (capacity < quads) capacity *= 2;
        std::vector<uint32_t> indices(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            auto b = uint32_t(q * 4);
            uint32_t* i = &indices[q * 6];
            i[0] = b; i[1] = b + 1; i[2] = b + 2; i[3] = b; i[4] = b + 2; i[5] = b + 3;
        }
        BindVao(uiVao);  // the element buffer belongs to the canvas's vertex array
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
        uiQuadCapacity = capacity;
    }

    // --- resources -----------------------------------------------------------------------------
    void ConfigureSampling(bool linear, bool repeat, bool mipmaps) {
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        // The nearest mip level, filtered: half the texture reads of blending two levels, which a
        // software rasteriser pays on every pixel; the game's pictures hardly show the difference.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        linear ? (mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR) : GL_NEAREST);
    }

    // Rows from the top (the engine's pictures) to rows from the bottom (GL), so that v = 0 is
    // the picture's bottom row, as sprites count.
    const uint8_t* FlipRows(const uint8_t* rows, int width, int height, int bytesPerPixel) {
        size_t stride = size_t(width) * size_t(bytesPerPixel);
        scratch.resize(stride * size_t(height));
        for (int y = 0; y < height; ++y)
            std::copy_n(rows + size_t(height - 1 - y) * stride, stride, scratch.data() + size_t(y) * stride);
        return scratch.data();
    }

    GLuint TextureFor(const Texture* t) {
        if (!t) return white;
        if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
            GlTexture* target = RenderTarget(*rt);
            return target ? target->texture : white;
        }
        const int w = t->width(), h = t->height();
        if (w <= 0 || h <= 0 || t->pixels().size() < size_t(w) * size_t(h) * 4) {
            WarnOnce(t, "Render: a texture of " + std::to_string(w) + "x" + std::to_string(h) + " with " +
                            std::to_string(t->pixels().size()) + " bytes of pixels is drawn plain white");
            return white;
        }
        auto data = std::static_pointer_cast<GlTexture>(t->deviceData);
        if (!data || data->owner != garbage) {
            data = std::make_shared<GlTexture>();
            data->owner = garbage;
            glGenTextures(1, &data->texture);
            t->deviceData = data;
        }
        if (data->version != t->version() || data->width != w || data->height != h ||
            data->linear != t->filterLinear || data->repeat != t->repeat) {
            BindTexture(0, data->texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, FlipRows(t->pixels().data(), w, h, 4));
            ConfigureSampling(t->filterLinear, t->repeat, t->filterLinear);
            if (t->filterLinear) glGenerateMipmap(GL_TEXTURE_2D);
            data->version = t->version();
            data->width = w;
            data->height = h;
            data->linear = t->filterLinear;
            data->repeat = t->repeat;
        }
        return data->texture;
    }

    // A render texture's framebuffer, made on first use (cleared to transparent black).
    GlTexture* RenderTarget(const RenderTexture& rt) {
        const int w = rt.width(), h = rt.height();
        if (w <= 0 || h <= 0) {
            WarnOnce(&rt, "Render: a render texture of " + std::to_string(w) + "x" + std::to_string(h) + " is not drawn into");
            return nullptr;
        }
        auto data = std::static_pointer_cast<GlTexture>(rt.deviceData);
        if (data && data->owner == garbage && data->width == w && data->height == h) return data.get();
        data = std::make_shared<GlTexture>();
        data->owner = garbage;
        data->width = w;
        data->height = h;
        glGenTextures(1, &data->texture);
        BindTexture(0, data->texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ConfigureSampling(true, false, false);
        GLuint previous = boundFbo;
        glGenFramebuffers(1, &data->framebuffer);
        BindFramebuffer(data->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, data->texture, 0);
        if (rt.depthBits() > 0) {
            glGenRenderbuffers(1, &data->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, data->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, data->depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log::Error("Render: the framebuffer of a " + std::to_string(w) + "x" + std::to_string(h) + " render texture is incomplete");
        SetScissor(false, {});
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (previous != kUnbound) BindFramebuffer(previous);
        rt.deviceData = data;
        return data.get();
    }

    GlMesh* MeshFor(const Mesh* m) {
        if (!m || m->vertices().empty()) return nullptr;
        auto data = std::static_pointer_cast<GlMesh>(m->deviceData);
        if (data && data->owner == garbage) return data.get();
        data = std::make_shared<GlMesh>();
        data->owner = garbage;
        const auto& vertices = m->vertices();
        const auto& indices = m->indices();
        glGenVertexArrays(1, &data->vao);
        glGenBuffers(1, &data->vbo);
        BindVao(data->vao);
        glBindBuffer(GL_ARRAY_BUFFER, data->vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
        const auto stride = GLsizei(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        for (GLuint a = 3; a <= 11; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        if (!indices.empty()) {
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
        m->deviceData = data;
        return data.get();
    }

    // --- the screen ----------------------------------------------------------------------------
    void EnsureScreen() {
        glm::ivec2 want = box.size();
        if (screenFbo && want == screen) return;
        if (screenFbo) {
            glDeleteFramebuffers(1, &screenFbo);
            glDeleteTextures(1, &screenTexture);
            glDeleteRenderbuffers(1, &screenDepth);
            ForgetState();
        }
        screen = want;
        glGenTextures(1, &screenTexture);
        BindTexture(0, screenTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, screen.x, screen.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ConfigureSampling(true, false, false);
        glGenRenderbuffers(1, &screenDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, screen.x, screen.y);
        glGenFramebuffers(1, &screenFbo);
        BindFramebuffer(screenFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log::Error("Render: the screen framebuffer of " + std::to_string(screen.x) + "x" + std::to_string(screen.y) + " is incomplete");
        presented = false;
    }

    void Present() {
        SetScissor(false, {});
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        if (box.width != drawable.x || box.height != drawable.y) {  // the black bars
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo);
        int bottom = box.glBottom(drawable.y);
        glBlitFramebuffer(0, 0, screen.x, screen.y, box.x, bottom, box.x + box.width, bottom + box.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        boundFbo = 0;
        SDL_GL_SwapWindow(window);
        presented = true;
    }

    // --- meshes --------------------------------------------------------------------------------
    void PreparePass(MeshProgram& p, const CameraPass& pass, const glm::mat4& viewProjection) {
        UseProgram(p.id);
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const int projectors = p.projectors;
        glm::mat4 matrices[kMaxProjectors];
        glm::vec4 colors[kMaxProjectors];
        glm::vec3 directions[kMaxProjectors];
        for (int i = 0; i < projectors; ++i) {
            const ProjectorDraw& pd = pass.projectors[size_t(i)];
            matrices[i] = pd.viewProjection;
            colors[i] = pd.color.vec();
            directions[i] = ProjectorDirection(pd.viewProjection);
            BindTexture(1 + i, TextureFor(pd.texture));
        }
        if (projectors > 0) {
            glUniformMatrix4fv(p.projectorMatrix, projectors, GL_FALSE, glm::value_ptr(matrices[0]));
            glUniform4fv(p.projectorColor, projectors, glm::value_ptr(colors[0]));
            glUniform3fv(p.projectorDirection, projectors, glm::value_ptr(directions[0]));
        }
        if (!p.lit) return;
        glUniform3f(p.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
        glUniform3f(p.cameraPosition, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
        const int lights = p.lights;
        glm::vec4 vectors[kMaxLights], colours[kMaxLights];
        for (int i = 0; i < lights; ++i) {
            const LightDraw& l = pass.lights[size_t(i)];
            if (l.directional) {
                glm::vec3 d = glm::length(l.direction) > 1e-6f ? glm::normalize(l.direction) : glm::vec3(0, -1, 0);
                vectors[i] = glm::vec4(-d, 0.0f);  // towards the light
            } else {
                vectors[i] = glm::vec4(l.position, 1.0f);
            }
            colours[i] = glm::vec4(glm::vec3(l.color.r, l.color.g, l.color.b) * l.intensity, l.directional ? 1e30f : l.range);
        }
        if (lights > 0) {
            glUniform4fv(p.lightVector, lights, glm::value_ptr(vectors[0]));
            glUniform4fv(p.lightColor, lights, glm::value_ptr(colours[0]));
        }
    }

    // Points the instance attributes of the bound vertex array at instances from `first` on.
    void PointInstances(int first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto stride = GLsizei(sizeof(MeshInstance));
        const size_t base = size_t(first) * sizeof(MeshInstance);
        auto at = [&](GLuint index, GLint size, size_t offset) {
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offset));
        };
        for (GLuint c = 0; c < 4; ++c) at(3 + c, 4, offsetof(MeshInstance, model) + c * sizeof(glm::vec4));
        at(7, 3, offsetof(MeshInstance, normal0));
        at(8, 3, offsetof(MeshInstance, normal1));
        at(9, 3, offsetof(MeshInstance, normal2));
        at(10, 4, offsetof(MeshInstance, color));
        at(11, 1, offsetof(MeshInstance, gloss));
    }

    void AddInstance(const MeshDraw& d, bool isTransparent, float distance) {
        const Material& mat = d.material ? *d.material : defaultMaterial;
        GlMesh* mesh = MeshFor(d.mesh);
        if (!mesh || mesh->count == 0) return;
        bool withLight = IsLit(mat.shader);
        GLuint texture = TextureFor(mat.mainTexture.get());
        glm::mat3 linear(d.model);
        bool mirrored = glm::determinant(linear) < 0.0f;
        if (groups.empty() || groups.back().mesh != mesh || groups.back().lit != withLight || groups.back().texture != texture ||
            groups.back().transparent != isTransparent || groups.back().mirrored != mirrored)
            groups.push_back({mesh, withLight, texture, int(instances.size()), 0, isTransparent, mirrored, distance});
        ++groups.back().count;
        glm::mat3 normal = std::fabs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
        float gloss = 0.2f;
        if (withLight)
            if (auto g = mat.floats.find("_Glossiness"); g != mat.floats.end()) gloss = g->second;
        instances.push_back({d.model, normal[0], normal[1], normal[2], mat.color.vec(), gloss});
    }

    void DrawMeshes(const CameraPass& pass) {
        if (pass.meshes.empty()) return;
        const glm::mat4 viewProjection = pass.projection * pass.view;
        opaque.clear();
        transparent.clear();
        for (const MeshDraw& d : pass.meshes) {
            if (!d.mesh) continue;
            ShaderKind kind = d.material ? d.material->shader : ShaderKind::Lit;
            float z = (pass.view * d.model * glm::vec4(d.mesh->bounds().center, 1.0f)).z;
            (IsTransparent(kind) ? transparent : opaque).emplace_back(z, &d);
        }
        // Opaque: grouped by program, texture and mesh, so that each group is one draw call;
        // nearest first inside a group, so that hidden pixels fail the depth test before shading.
        auto key = [](const std::pair<float, const MeshDraw*>& e) {
            const Material* m = e.second->material;
            bool l = !m || IsLit(m->shader);
            const void* tex = m ? m->mainTexture.get() : nullptr;
            return std::make_tuple(l, tex, static_cast<const void*>(e.second->mesh), -e.first);
        };
        std::stable_sort(opaque.begin(), opaque.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
        // Transparent: farthest first (GL view space looks down -z).
        std::stable_sort(transparent.begin(), transparent.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

        instances.clear();
        groups.clear();
        for (const auto& [depth, d] : opaque) AddInstance(*d, false, -depth);
        // The groups themselves go nearest first too: a backdrop drawn last is mostly hidden
        // already and costs only its depth tests.
        std::stable_sort(groups.begin(), groups.end(), [](const MeshGroup& a, const MeshGroup& b) { return a.nearest < b.nearest; });
        for (const auto& [depth, d] : transparent) AddInstance(*d, true, -depth);
        if (groups.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(), GL_STREAM_DRAW);

        if (int(pass.projectors.size()) > kMaxProjectors)
            WarnOnce(&kMaxProjectors, "Render: a camera with " + std::to_string(pass.projectors.size()) + " projectors shows only the first " +
                                          std::to_string(kMaxProjectors));
        const int projectors = std::min<int>(kMaxProjectors, int(pass.projectors.size()));
        if (int(pass.lights.size()) > kMaxLights)
            WarnOnce(&kMaxLights, "Render: a camera with " + std::to_string(pass.lights.size()) + " lights uses only the first " +
                                      std::to_string(kMaxLights));
        const int lights = std::min<int>(kMaxLights, int(pass.lights.size()));
        bool prepared[2] = {false, false};
        bool blending = false;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Opaque shapes are closed and wound counter-clockwise seen from outside: their back faces
        // are never seen, and on a software rasteriser skipping them halves the work.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        for (const MeshGroup& g : groups) {
            if (g.transparent && !blending) {
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);  // transparent surfaces do not hide each other
                glDisable(GL_CULL_FACE);  // and may be seen from either side
                blending = true;
            }
            if (!g.transparent) glFrontFace(g.mirrored ? GL_CW : GL_CCW);
            MeshProgram* p = ProgramFor(g.lit, lights, projectors);
            if (!p) continue;
            if (!prepared[g.lit]) {
                PreparePass(*p, pass, viewProjection);
                prepared[g.lit] = true;
            }
            UseProgram(p->id);
            glUniform1f(p->opaque, g.transparent ? 0.0f : 1.0f);
            BindTexture(0, g.texture);
            BindVao(g.mesh->vao);
            PointInstances(g.first);
            if (g.mesh->indexed)
                glDrawElementsInstanced(GL_TRIANGLES, g.mesh->count, GL_UNSIGNED_INT, nullptr, g.count);
            else
                glDrawArraysInstanced(GL_TRIANGLES, 0, g.mesh->count, g.count);
            stats.meshDraws += g.count;
            ++stats.meshBatches;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glDisable(GL_DEPTH_TEST);
    }

    // --- canvas --------------------------------------------------------------------------------
    const TextEntry* TextFor(const UIText& t, glm::vec2 scale) {
        if (t.text.empty() || !text.available()) return nullptr;
        TextRasterStyle style;
        style.pixelSize = std::clamp(int(std::lround(t.fontSize * scale.y)), 1, 512);
        style.bold = t.bold;
        style.outline = t.outline.a > 0.0f ? std::max(1, int(std::lround(style.pixelSize / 16.0))) : 0;
        style.wrapWidth = t.wrap ? std::max(0, int(std::floor((t.max.x - t.min.x) * scale.x))) : 0;
        style.horizontal = HorizontalOf(t.align);
        textKey.assign(t.text);
        textKey += '\x1f';
        textKey += std::to_string(style.pixelSize) + ',' + (style.bold ? 'b' : 'r') + ',' + std::to_string(style.outline) + ',' +
                   std::to_string(style.wrapWidth) + ',' + std::to_string(style.horizontal);
        auto it = texts.find(textKey);
        if (it == texts.end()) {
            TextImage img = text.Render(t.text, style);
            ++stats.textsRasterised;
            TextEntry entry;
            if (img.width > 0 && img.height > 0) {
                entry.width = img.width;
                entry.height = img.height;
                entry.outline = img.outline;
                glGenTextures(1, &entry.texture);
                BindTexture(0, entry.texture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, img.width, img.height, 0, GL_RG, GL_UNSIGNED_BYTE,
                             FlipRows(img.coverage.data(), img.width, img.height, 2));
                ConfigureSampling(true, false, false);
            }
            it = texts.emplace(textKey, entry).first;
        }
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }

    void EvictTexts() {
        if (frame % 30 != 0 && texts.size() <= kTextCacheLimit) return;
        bool over = texts.size() > kTextCacheLimit;
        bool deleted = false;
        for (auto it = texts.begin(); it != texts.end();) {
            bool stale = it->second.lastUsed + kTextKeepFrames < frame || (over && it->second.lastUsed != frame);
            if (stale) {
                if (it->second.texture) glDeleteTextures(1, &it->second.texture);
                deleted = true;
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
        if (deleted) ForgetState();
    }

    // Quads join the current batch while the texture and clip stay; plain quads (texture 0)
    // join any batch, so that colour panels between pictures cost no extra draw call.
    void AddQuad(GLuint texture, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4], const Color& c, const Color& outline,
                 float mode, bool clip, glm::ivec4 scissor, bool opaque = false) {
        int quadIndex = int(uiVertices.size() / 4);
        UiBatch* b = uiBatches.empty() ? nullptr : &uiBatches.back();
        bool fits = b && b->blitFrom == 0 && b->clip == clip && (!clip || b->scissor == scissor) && b->opaque == opaque &&
                    (texture == 0 || b->texture == 0 || b->texture == texture);
        if (!fits) {
            uiBatches.push_back({texture, quadIndex, 0, clip, scissor, opaque});
            b = &uiBatches.back();
        }
        if (b->texture == 0) b->texture = texture;
        ++b->quads;
        for (int i = 0; i < 4; ++i)
            uiVertices.push_back({pos[i].x, pos[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, outline.r, outline.g, outline.b,
                                  outline.a, mode});
    }

    // A camera's picture shown pixel for pixel (untinted, uncropped, unrotated, exactly its size
    // on the target) is copied rather than drawn: a software rasteriser copies a block of memory
    // many times faster than it shades the same pixels.
    bool AddCopy(const UIQuad& q, glm::vec2 scale, bool clip, glm::ivec4 scissor) {
        if (!q.opaque || q.color.r != 1.0f || q.color.g != 1.0f || q.color.b != 1.0f || q.color.a != 1.0f) return false;
        const auto* rt = dynamic_cast<const RenderTexture*>(q.texture);
        if (!rt) return false;
        GlTexture* source = RenderTarget(*rt);
        if (!source || source->framebuffer == boundFbo) return false;
        const glm::vec2 lo = q.corners[0] * scale, hi = q.corners[2] * scale;
        auto near = [](glm::vec2 a, glm::vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; };
        for (int i = 0; i < 4; ++i)
            if (!near(q.uvs[i], kFullUv[i])) return false;
        if (!near(q.corners[1] * scale, {hi.x, lo.y}) || !near(q.corners[3] * scale, {lo.x, hi.y}) || !near(lo, glm::round(lo)) ||
            !near(hi - lo, glm::vec2(source->width, source->height)))
            return false;
        UiBatch b{0, int(uiVertices.size() / 4), 0, clip, scissor, true};
        b.blitFrom = source->framebuffer;
        b.blitTo = glm::ivec4(int(std::lround(lo.x)), int(std::lround(lo.y)), source->width, source->height);
        uiBatches.push_back(b);
        return true;
    }

    void DrawUi(const std::vector<UIItem>& items, glm::vec2 uiSize, glm::vec2 scale) {
        uiVertices.clear();
        uiBatches.clear();
        bool clip = false;
        glm::ivec4 scissor{0};
        for (const UIItem& item : items) {
            if (const auto* q = std::get_if<UIQuad>(&item)) {
                if (AddCopy(*q, scale, clip, scissor)) continue;
                if (q->texture)
                    AddQuad(TextureFor(q->texture), q->corners, q->uvs, q->color, Color(0, 0, 0, 0), 0.0f, clip, scissor,
                            q->opaque);
                else
                    AddQuad(0, q->corners, q->uvs, q->color, Color(0, 0, 0, 0), 2.0f, clip, scissor);
            } else if (const auto* t = std::get_if<UIText>(&item)) {
                const TextEntry* e = TextFor(*t, scale);
                if (!e) continue;
                // Placed in target pixels on whole pixels (crisp), the fill aligned to the rectangle.
                glm::vec2 lo = t->min * scale, hi = t->max * scale;
                float w = float(e->width), h = float(e->height), o = float(e->outline);
                int horizontal = HorizontalOf(t->align), vertical = VerticalOf(t->align);
                float x = horizontal == 0 ? lo.x - o : horizontal == 2 ? hi.x - w + o : (lo.x + hi.x - w) * 0.5f;
                float y = vertical == 0 ? hi.y - h + o : vertical == 2 ? lo.y - o : (lo.y + hi.y - h) * 0.5f;
                x = std::round(x);
                y = std::round(y);
                glm::vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
                for (auto& c : corners) c /= scale;
                AddQuad(e->texture, corners, kFullUv, t->color, t->outline, 1.0f, clip, scissor);
            } else if (const auto* c = std::get_if<UIClip>(&item)) {
                clip = c->enabled && c->max.x > c->min.x && c->max.y > c->min.y;
                if (clip) {
                    glm::vec2 lo = glm::floor(c->min * scale), hi = glm::ceil(c->max * scale);
                    scissor = glm::ivec4(int(lo.x), int(lo.y), int(hi.x - lo.x), int(hi.y - lo.y));
                }
            }
        }
        if (uiBatches.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        UseProgram(uiProgram);
        glm::mat4 projection = glm::ortho(0.0f, uiSize.x, 0.0f, uiSize.y, -1.0f, 1.0f);
        glUniformMatrix4fv(uiProjection, 1, GL_FALSE, glm::value_ptr(projection));
        EnsureQuadIndices(uiVertices.size() / 4);
        BindVao(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(), GL_STREAM_DRAW);
        bool blending = true;
        for (const UiBatch& b : uiBatches) {
            if (b.blitFrom) {
                SetScissor(b.clip, b.scissor);  // copies keep to the clip too
                glBindFramebuffer(GL_READ_FRAMEBUFFER, b.blitFrom);
                const glm::ivec4& r = b.blitTo;
                glBlitFramebuffer(0, 0, r.z, r.w, r.x, r.y, r.x + r.z, r.y + r.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, boundFbo);
                ++stats.uiBatches;
                continue;
            }
            // Blending reads every pixel back; an opaque picture (a camera's view) need not.
            if (b.opaque == blending) {
                blending = !b.opaque;
                if (blending) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
            }
            SetScissor(b.clip, b.scissor);
            BindTexture(0, b.texture ? b.texture : white);
            glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(b.firstQuad) * 6 * sizeof(uint32_t)));
            ++stats.uiBatches;
        }
        SetScissor(false, {});
        glDisable(GL_BLEND);
    }

    // --- passes --------------------------------------------------------------------------------
    void RenderPass(const CameraPass& pass, const DrawList& list) {
        GLuint fbo;
        glm::vec2 target, ui;
        if (pass.target) {
            GlTexture* data = RenderTarget(*pass.target);
            if (!data) return;
            fbo = data->framebuffer;
            target = ui = glm::vec2(data->width, data->height);
        } else {
            fbo = screenFbo;
            target = glm::vec2(screen);
            ui = list.screen.x > 0 && list.screen.y > 0 ? glm::vec2(list.screen) : target;
        }
        ++stats.passes;
        BindFramebuffer(fbo);
        const glm::vec2 scale = target / ui;
        glm::vec4 vp = pass.viewport.z > 0 && pass.viewport.w > 0 ? glm::vec4(pass.viewport) : glm::vec4(0, 0, ui.x, ui.y);
        glm::ivec4 viewport(int(std::lround(vp.x * scale.x)), int(std::lround(vp.y * scale.y)), int(std::lround(vp.z * scale.x)),
                            int(std::lround(vp.w * scale.y)));
        glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
        if (pass.clear != ClearMode::Nothing) {
            SetScissor(true, viewport);  // a camera clears only its own part of the target
            glDepthMask(GL_TRUE);
            if (pass.clear == ClearMode::SolidColor) {
                glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            SetScissor(false, {});
        }
        DrawMeshes(pass);
        if (!pass.ui.empty()) {
            glViewport(0, 0, int(target.x), int(target.y));
            DrawUi(pass.ui, ui, scale);
        }
    }
};

GlRenderDevice::GlRenderDevice(SDL_Window* window) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.window = window;
    d.context = SDL_GL_GetCurrentContext();
    if (!d.context) throw std::runtime_error("no OpenGL context is current");
    if (!LoadFunctions()) throw std::runtime_error("the OpenGL driver lacks functions this game needs (see the log)");
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    log::Info("Render: OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER));
    d.ForgetState();
    d.programs[1][1][0] = d.MakeMeshProgram(true, 1, 0);  // built now so that a broken driver shows at start
    d.programs[0][0][0] = d.MakeMeshProgram(false, 0, 0);
    d.MakeUiPipeline();
    glGenBuffers(1, &d.instanceVbo);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_CULL_FACE);  // switched on only for opaque meshes (DrawMeshes)
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &d.white);
    d.BindTexture(0, d.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    d.ConfigureSampling(false, true, false);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SetLetterBox(FitLetterBox({w, h}), {w, h});
}

GlRenderDevice::~GlRenderDevice() {
    Impl& d = *impl_;
    if (d.context) SDL_GL_MakeCurrent(d.window, d.context);
    d.CollectGarbage();
    {
        std::lock_guard lock(d.garbage->mutex);
        d.garbage->alive = false;
    }
    for (auto& [key, e] : d.texts)
        if (e.texture) glDeleteTextures(1, &e.texture);
    GLuint textures[] = {d.white, d.screenTexture};
    glDeleteTextures(2, textures);
    if (d.screenFbo) glDeleteFramebuffers(1, &d.screenFbo);
    if (d.screenDepth) glDeleteRenderbuffers(1, &d.screenDepth);
    GLuint buffers[] = {d.uiVbo, d.uiEbo, d.instanceVbo};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &d.uiVao);
    for (auto& byLights : d.programs)
        for (auto& byProjectors : byLights)
            for (MeshProgram& p : byProjectors)
                if (p.id) glDeleteProgram(p.id);
    glDeleteProgram(d.uiProgram);
}

void GlRenderDevice::SetLetterBox(const LetterBox& box, glm::ivec2 drawable) {
    impl_->box = box;
    impl_->drawable = drawable;
}

glm::ivec2 GlRenderDevice::screenSize() const { return impl_->box.size(); }

void GlRenderDevice::Render(const DrawList& list) {
    Impl& d = *impl_;
    if (SDL_GL_GetCurrentContext() != d.context) SDL_GL_MakeCurrent(d.window, d.context);
    ++d.frame;
    d.stats = {};
    d.ForgetState();
    d.CollectGarbage();
    d.EnsureScreen();
    // What no camera draws on the screen shows black; skipped when the first camera on the
    // screen clears all of it anyway.
    auto firstOnScreen = std::find_if(list.passes.begin(), list.passes.end(), [](const CameraPass& p) { return !p.target; });
    bool coveredByClear = firstOnScreen != list.passes.end() && firstOnScreen->clear == ClearMode::SolidColor &&
                          (firstOnScreen->viewport.z <= 0 ||
                           (firstOnScreen->viewport == glm::ivec4(0, 0, list.screen.x, list.screen.y)));
    if (!coveredByClear) {
        d.BindFramebuffer(d.screenFbo);
        glViewport(0, 0, d.screen.x, d.screen.y);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraPass& pass : list.passes) d.RenderPass(pass, list);
    d.Present();
    d.EvictTexts();
    d.stats.cachedTexts = int(d.texts.size());
}

bool GlRenderDevice::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& d = *impl_;
    if (!d.presented || !d.screenFbo) return false;
    if (SDL_GL_GetCurrentContext() != d.context) SDL_GL_MakeCurrent(d.window, d.context);
    d.BindFramebuffer(d.screenFbo);
    width = d.screen.x;
    height = d.screen.y;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const uint8_t* topDown = d.FlipRows(bottomUp.data(), width, height, 4);
    rgba.assign(topDown, topDown + bottomUp.size());
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
    return true;
}

const GlRenderDevice::Stats& GlRenderDevice::lastFrame() const { return impl_->stats; }
const std::string& GlRenderDevice::fontPath() const { return impl_->text.fontPath(); }

}  // namespace engine
