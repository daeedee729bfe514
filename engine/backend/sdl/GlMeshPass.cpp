#include "engine/backend/sdl/GlMeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <tuple>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/GlPixelCounter.h"
#include "engine/backend/sdl/GlResources.h"
#include "engine/backend/sdl/GlState.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine {

using namespace gl;

namespace {

// The direction a projector looks along (world), from its view-projection matrix.
glm::vec3 ProjectorDirection(const glm::mat4& viewProjection) {
    glm::mat4 inv = glm::inverse(viewProjection);
    glm::vec4 a = inv * glm::vec4(0, 0, -1, 1), b = inv * glm::vec4(0, 0, 1, 1);
    if (std::fabs(a.w) < 1e-12f || std::fabs(b.w) < 1e-12f) return {0, -1, 0};
    glm::vec3 d = glm::vec3(b) / b.w - glm::vec3(a) / a.w;
    float len = glm::length(d);
    return len > 1e-12f ? d / len : glm::vec3(0, -1, 0);
}

// Which of the first `count` projectors may reach a mesh placed by `model`: a projector reaches
// nothing whose bounds' corners all lie beyond one plane of its frustum (in its clip space, the
// same test the fragment shader makes per pixel, and the mesh lies within its corners' hull).
unsigned ProjectorsReaching(const CameraPass& pass, int count, const glm::mat4& model, const Bounds& bounds) {
    unsigned mask = 0;
    const glm::vec3 lo = bounds.min(), hi = bounds.max();
    for (int i = 0; i < count; ++i) {
        const glm::mat4 toClip = pass.projectors[size_t(i)].viewProjection * model;
        unsigned outsideAll = 0x3F;  // a bit per plane: every corner so far lies beyond it
        for (int c = 0; c < 8 && outsideAll; ++c) {
            glm::vec4 p = toClip * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f);
            unsigned outside = (p.x < -p.w ? 1u : 0u) | (p.x > p.w ? 2u : 0u) | (p.y < -p.w ? 4u : 0u) | (p.y > p.w ? 8u : 0u) |
                               (p.z < -p.w ? 16u : 0u) | (p.z > p.w ? 32u : 0u);
            outsideAll &= outside;
        }
        if (!outsideAll) mask |= 1u << i;
    }
    return mask;
}

// The view-space z of a mesh's bounds' farthest corner (GL view space looks down -z).
float FarthestCorner(const glm::mat4& toView, const Bounds& bounds) {
    const glm::vec3 lo = bounds.min(), hi = bounds.max();
    float farthest = 0.0f;
    for (int c = 0; c < 8; ++c) {
        const float z = (toView * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f)).z;
        farthest = c == 0 ? z : std::min(farthest, z);
    }
    return farthest;
}

int CountOf(unsigned mask) {
    int n = 0;
    for (; mask; mask &= mask - 1) ++n;
    return n;
}

// What the pixel counter calls a group: its mesh and material.
std::string Named(const MeshDraw& d, int count) {
    std::string name = (d.mesh && !d.mesh->name().empty() ? d.mesh->name() : std::string("a mesh")) + " / " +
                       (d.material && !d.material->name.empty() ? d.material->name : std::string("a material"));
    return count > 1 ? name + " x" + std::to_string(count) : name;
}

bool IsTransparent(ShaderKind k) { return k == ShaderKind::Transparent || k == ShaderKind::UnlitTransparent; }
bool IsLit(ShaderKind k) { return k == ShaderKind::Lit || k == ShaderKind::Transparent; }

}  // namespace

GlMeshPass::GlMeshPass() {
    glGenBuffers(1, &instanceVbo_);
    glDisable(GL_CULL_FACE);  // switched on only for opaque meshes (Draw)
}

GlMeshPass::~GlMeshPass() {
    glDeleteBuffers(1, &instanceVbo_);
    for (auto& byPicture : programs_)
        for (Program& p : byPicture)
            if (p.id) glDeleteProgram(p.id);
}

GlMeshPass::Program GlMeshPass::MakeProgram(GlState& state, int projectors, bool textured) {
    Program p;
    p.projectors = projectors;
    p.id = BuildProgram("mesh", MeshVertexSource(projectors, textured), MeshFragmentSource(projectors, textured));
    if (!p.id) throw std::runtime_error("the mesh shaders do not build (see the log)");
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = at("u_viewProjection");
    p.opaque = at("u_opaque");
    p.lit = at("u_lit");
    p.lightCount = at("u_lightCount");
    p.ambient = at("u_ambient");
    p.cameraPosition = at("u_cameraPosition");
    p.lightVector = at("u_lightVector");
    p.lightColor = at("u_lightColor");
    p.projectorMatrix = at("u_projectorMatrix");
    p.projectorColor = at("u_projectorColor");
    p.projectorDirection = at("u_projectorDirection");
    state.UseProgram(p.id);
    glUniform1i(at("u_mainTex"), 0);
    const char* samplers[kMaxProjectors] = {"u_projector0", "u_projector1", "u_projector2", "u_projector3"};
    for (int i = 0; i < kMaxProjectors; ++i) glUniform1i(at(samplers[i]), 1 + i);
    return p;
}

GlMeshPass::Program* GlMeshPass::ProgramFor(GlState& state, int projectors, bool textured) {
    Program& p = programs_[projectors][textured];
    if (!p.id && !p.failed) {
        try {
            p = MakeProgram(state, projectors, textured);
        } catch (const std::exception&) {
            p.failed = true;  // logged by BuildProgram; its meshes are not drawn
        }
    }
    return p.id ? &p : nullptr;
}

// Sets the program's uniforms for the camera; its projector slots take the camera's projectors
// named in `projectorMask`, in their order.
void GlMeshPass::Prepare(const Program& p, const CameraPass& pass, const glm::mat4& viewProjection, unsigned projectorMask,
                         int lights, GlFrame& frame) {
    frame.state.UseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const int projectors = p.projectors;
    glm::mat4 matrices[kMaxProjectors];
    glm::vec4 colors[kMaxProjectors];
    glm::vec3 directions[kMaxProjectors];
    for (int i = 0, source = 0; i < projectors; ++i, ++source) {
        while (!(projectorMask & (1u << source))) ++source;
        const ProjectorDraw& pd = pass.projectors[size_t(source)];
        matrices[i] = pd.viewProjection;
        colors[i] = pd.color.vec();
        directions[i] = ProjectorDirection(pd.viewProjection);
    }
    if (projectors > 0) {
        glUniformMatrix4fv(p.projectorMatrix, projectors, GL_FALSE, glm::value_ptr(matrices[0]));
        glUniform4fv(p.projectorColor, projectors, glm::value_ptr(colors[0]));
        glUniform3fv(p.projectorDirection, projectors, glm::value_ptr(directions[0]));
    }
    glUniform3f(p.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
    glUniform3f(p.cameraPosition, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    glUniform1i(p.lightCount, lights);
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
void GlMeshPass::PointInstances(int first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = GLsizei(sizeof(Instance));
    const size_t base = size_t(first) * sizeof(Instance);
    auto at = [&](GLuint index, GLint size, size_t offset) {
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offset));
    };
    for (GLuint c = 0; c < 4; ++c) at(3 + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
    at(7, 3, offsetof(Instance, normal0));
    at(8, 3, offsetof(Instance, normal1));
    at(9, 3, offsetof(Instance, normal2));
    at(10, 4, offsetof(Instance, color));
    at(11, 1, offsetof(Instance, gloss));
}

void GlMeshPass::AddInstance(const Entry& e, bool isTransparent, bool still, GlResources& resources) {
    const MeshDraw& d = *e.draw;
    const float distance = -e.depth;
    const Material& mat = d.material ? *d.material : defaultMaterial_;
    GlMesh* mesh = resources.MeshFor(d.mesh);
    if (!mesh || mesh->count == 0) return;
    bool withLight = IsLit(mat.shader);
    GLuint texture = mat.mainTexture ? resources.TextureFor(mat.mainTexture.get()) : 0;
    glm::mat3 linear(d.model);
    bool mirrored = glm::determinant(linear) < 0.0f;
    if (groups_.empty() || groups_.back().mesh != mesh || groups_.back().lit != withLight || groups_.back().texture != texture ||
        groups_.back().transparent != isTransparent || groups_.back().mirrored != mirrored ||
        groups_.back().projectors != e.projectors || groups_.back().still != still)
        groups_.push_back(
            {mesh, withLight, texture, int(instances_.size()), 0, isTransparent, mirrored, distance, e.projectors, &d, still});
    ++groups_.back().count;
    glm::mat3 normal = std::fabs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    float gloss = 0.2f;
    if (withLight)
        if (auto g = mat.floats.find("_Glossiness"); g != mat.floats.end()) gloss = g->second;
    instances_.push_back({d.model, normal[0], normal[1], normal[2], mat.color.vec(), gloss});
}

// Whether the screen rectangle that the projectors in `mask` can reach (the bounds of their
// frusta seen by the camera, within the viewport) is small enough that drawing the meshes under
// them twice costs less than shading all their pixels with the projectors.
bool GlMeshPass::SmallFootprint(const CameraPass& pass, const glm::mat4& viewProjection, unsigned mask, const glm::ivec4& viewport,
                                glm::ivec4& rect) {
    for (const auto& [m, r, small] : footprints_)
        if (m == mask) {
            rect = r;
            return small;
        }
    glm::vec2 lo(1.0f), hi(-1.0f);  // normalised device coordinates
    bool whole = false;
    for (int i = 0; i < kMaxProjectors && !whole; ++i) {
        if (!(mask & (1u << i))) continue;
        const glm::mat4 toWorld = glm::inverse(pass.projectors[size_t(i)].viewProjection);
        for (int c = 0; c < 8; ++c) {
            glm::vec4 world = toWorld * glm::vec4(c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f, 1.0f);
            if (std::fabs(world.w) < 1e-12f) {
                whole = true;
                break;
            }
            glm::vec4 p = viewProjection * glm::vec4(glm::vec3(world) / world.w, 1.0f);
            if (p.w <= 1e-6f) {  // a corner at or behind the camera: no bound on the screen
                whole = true;
                break;
            }
            glm::vec2 ndc = glm::vec2(p) / p.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
    }
    bool small = false;
    if (!whole) {
        lo = glm::clamp(lo, -1.0f, 1.0f);
        hi = glm::clamp(hi, -1.0f, 1.0f);
        const glm::vec2 at(viewport.x, viewport.y), size(viewport.z, viewport.w);
        glm::ivec2 a = glm::ivec2(glm::floor(at + (lo * 0.5f + 0.5f) * size)) - 1;  // a pixel spare each side
        glm::ivec2 b = glm::ivec2(glm::ceil(at + (hi * 0.5f + 0.5f) * size)) + 1;
        a = glm::max(a, glm::ivec2(viewport.x, viewport.y));
        b = glm::min(b, glm::ivec2(viewport.x + viewport.z, viewport.y + viewport.w));
        b = glm::max(a, b);
        rect = glm::ivec4(a, b - a);
        small = float(rect.z) * float(rect.w) < 0.25f * size.x * size.y;
    }
    footprints_.push_back({mask, rect, small});
    return small;
}

GlStage GlMeshPass::Draw(const CameraPass& pass, const GlTarget& target, GlFrame& frame, const std::function<void()>& clearTarget) {
    if (pass.meshes.empty()) {
        clearTarget();
        return {};
    }
    glm::mat4 viewProjection = pass.projection * pass.view;  // turned upside down below where the target is
    const int projectors = std::min<int>(kMaxProjectors, int(pass.projectors.size()));
    opaque_.clear();
    transparent_.clear();
    stillEntries_.clear();
    for (const MeshDraw& d : pass.meshes) {
        if (!d.mesh) continue;
        ShaderKind kind = d.material ? d.material->shader : ShaderKind::Lit;
        const bool transparent = IsTransparent(kind);
        const glm::mat4 toView = pass.view * d.model;
        float z = (toView * glm::vec4(d.mesh->bounds().center, 1.0f)).z;
        if (!transparent) z = FarthestCorner(toView, d.mesh->bounds());
        unsigned reaching = projectors ? ProjectorsReaching(pass, projectors, d.model, d.mesh->bounds()) : 0u;
        (transparent ? transparent_ : d.still && GlStillCache::kInUse ? stillEntries_ : opaque_).push_back({z, &d, reaching});
    }
    // Opaque: nearest first, so that hidden pixels fail the depth test before shading (on a
    // software rasteriser the street's meshes cost a sixth less than grouped by texture);
    // neighbours in that order that share program, texture and mesh still go out as one call.
    // Nearest by their bounds' farthest corner: a wall or a floor, whose middle lies nearer than
    // much of what stands before it, then comes after that (the pixel counts of the workshop
    // and the street: a twentieth fewer pixels shaded, all of them later hidden).
    auto nearestFirst = [](const Entry& a, const Entry& b) { return a.depth > b.depth; };
    std::stable_sort(stillEntries_.begin(), stillEntries_.end(), nearestFirst);
    std::stable_sort(opaque_.begin(), opaque_.end(), nearestFirst);
    // Transparent: farthest first (GL view space looks down -z).
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });

    instances_.clear();
    groups_.clear();
    for (const Entry& e : stillEntries_) AddInstance(e, false, true, frame.resources);
    const size_t stillGroups = groups_.size();
    for (const Entry& e : opaque_) AddInstance(e, false, false, frame.resources);
    for (const Entry& e : transparent_) AddInstance(e, true, false, frame.resources);
    if (groups_.empty()) {
        clearTarget();
        return {};
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);

    if (int(pass.projectors.size()) > kMaxProjectors && !warnedProjectors_) {
        warnedProjectors_ = true;
        log::Warning("Render: a camera with " + std::to_string(pass.projectors.size()) + " projectors shows only the first " +
                     std::to_string(kMaxProjectors));
    }
    if (int(pass.lights.size()) > kMaxLights && !warnedLights_) {
        warnedLights_ = true;
        log::Warning("Render: a camera with " + std::to_string(pass.lights.size()) + " lights uses only the first " +
                     std::to_string(kMaxLights));
    }
    const int lights = std::min<int>(kMaxLights, int(pass.lights.size()));
    // Each program is prepared once for each set of projectors it is used with, in a row.
    std::pair<const Program*, unsigned> prepared[2 * (1 << kMaxProjectors)];
    int preparedCount = 0;
    bool blending = false;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Opaque shapes are closed and wound counter-clockwise seen from outside: their back faces
    // are never seen, and on a software rasteriser skipping them halves the work.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Draws a group with the program for the given projectors (not at all if it does not build).
    GlPixelCounter* const pixels = frame.pixels;
    auto drawGroup = [&](const Group& g, unsigned projectorMask, bool count = true) {
        Program* p = ProgramFor(frame.state, CountOf(projectorMask), g.texture != 0);
        if (!p) return;
        auto* last = std::find_if(prepared, prepared + preparedCount, [&](const auto& e) { return e.first == p; });
        if (last == prepared + preparedCount) {
            ++preparedCount;
            *last = {p, ~projectorMask};
        }
        if (last->second != projectorMask) {
            Prepare(*p, pass, viewProjection, projectorMask, lights, frame);
            last->second = projectorMask;
        }
        frame.state.UseProgram(p->id);
        // Texture units are shared by the programs, so each draw binds its own projectors'.
        for (int i = 0, source = 0; i < p->projectors; ++i, ++source) {
            while (!(projectorMask & (1u << source))) ++source;
            frame.state.BindTexture(1 + i, frame.resources.TextureFor(pass.projectors[size_t(source)].texture));
        }
        glUniform1f(p->opaque, g.transparent ? 0.0f : 1.0f);
        glUniform1f(p->lit, g.lit ? 1.0f : 0.0f);
        if (g.texture) frame.state.BindTexture(0, g.texture);
        frame.state.BindVao(g.mesh->vao);
        PointInstances(g.first);
        count = count && pixels;
        if (count) {
            size_t index = pixels->Begin(Named(*g.draw, g.count), frame.pass);
            if (!g.transparent) counted_.push_back({size_t(&g - groups_.data()), index});
        }
        if (g.mesh->indexed)
            glDrawElementsInstanced(GL_TRIANGLES, g.mesh->count, GL_UNSIGNED_INT, nullptr, g.count);
        else
            glDrawArraysInstanced(GL_TRIANGLES, 0, g.mesh->count, g.count);
        if (count) pixels->End();
        ++frame.stats.meshBatches;
    };
    footprints_.clear();
    counted_.clear();
    // The still scenery: copied from the kept picture, or drawn plain (and perhaps kept).
    stillDraws_.clear();
    for (const Entry& e : stillEntries_) stillDraws_.push_back(e.draw);
    bool copied = false;
    const GlTarget& at = still_.Begin(pass, target, stillDraws_, frame, copied, clearTarget);
    // A target laid out as the window is drawn upside down: the rows, and so the winding of
    // every triangle, run the other way.
    const bool upsideDown = at.upsideDown;
    if (upsideDown) {
        glm::mat4 flip(1.0f);
        flip[1][1] = -1.0f;
        viewProjection = flip * viewProjection;
    }
    auto frontFace = [upsideDown](bool mirrored) { glFrontFace(mirrored != upsideDown ? GL_CW : GL_CCW); };
    if (copied && pixels)
        pixels->Add("the still scenery's kept picture (a copy)", frame.pass, uint64_t(at.viewport.z) * uint64_t(at.viewport.w));
    for (size_t i = 0; i < stillGroups; ++i) {
        const Group& g = groups_[i];
        frame.stats.meshDraws += g.count;
        if (copied) continue;
        frontFace(g.mirrored);
        drawGroup(g, 0);
    }
    if (stillGroups > 0 && !copied) still_.Drawn(frame);
    // Projectors over it, only where they can reach (as below). Not counted: they paint again
    // pixels the plain draw or the copy counted.
    for (size_t i = 0; i < stillGroups; ++i) {
        const Group& g = groups_[i];
        if (!g.projectors) continue;
        frontFace(g.mirrored);
        glm::ivec4 rect;
        const bool small = SmallFootprint(pass, viewProjection, g.projectors, at.viewport, rect);
        if (small) frame.state.SetScissor(true, rect);
        drawGroup(g, g.projectors, false);
        if (small) frame.state.SetScissor(false, {});
    }
    for (const Group& g : groups_) {
        if (g.still) continue;
        if (g.transparent && !blending) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);  // transparent surfaces do not hide each other
            glDisable(GL_CULL_FACE);  // and may be seen from either side
            blending = true;
        }
        if (!g.transparent) frontFace(g.mirrored);
        frame.stats.meshDraws += g.count;
        // An opaque mesh under a small projector (a shadow) is drawn plain, then again with the
        // projector only inside the projector's part of the screen: the same pixels there (the
        // positions are invariant, the depth test passes on equal depth), and elsewhere the
        // projector would have left them as they are.
        glm::ivec4 rect;
        if (!g.transparent && g.projectors && SmallFootprint(pass, viewProjection, g.projectors, at.viewport, rect)) {
            drawGroup(g, 0);
            frame.state.SetScissor(true, rect);
            drawGroup(g, g.projectors);
            frame.state.SetScissor(false, {});
        } else {
            drawGroup(g, g.projectors);
        }
    }
    if (pixels) {
        // What is still seen of each opaque group (drawn once more against the final depths),
        // then what it covers (with no depth test).
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_CULL_FACE);
        size_t lastGroup = groups_.size();
        for (GLenum test : {GL_EQUAL, GL_ALWAYS}) {
            glDepthFunc(test);
            for (const auto& [group, index] : counted_) {
                pixels->BeginSeen(index, test == GL_ALWAYS);
                // A group drawn twice (under a small projector) is seen once: its second draw only
                // paints again pixels of the first, which counts them (an empty count is 0).
                if (group != lastGroup) {
                    const Group& g = groups_[group];
                    frontFace(g.mirrored);
                    drawGroup(g, g.projectors, false);
                }
                pixels->EndSeen();
                lastGroup = group;
            }
            lastGroup = groups_.size();
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    return still_.Show(frame);
}

}  // namespace engine
