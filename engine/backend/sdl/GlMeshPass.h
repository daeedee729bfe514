// GlMeshPass: a camera's meshes, lit by its lights and under its projectors. Consecutive draws of
// one mesh, program and texture become one instanced call; opaque groups go nearest first (by
// their bounds' farthest corner) with back faces culled, then transparent meshes farthest first
// (by their centre) without depth writes. A mesh whose bounds
// lie wholly outside a projector's frustum is drawn without that projector (it could not tint a
// pixel of it): a small projector (a shadow) then costs only the meshes it can reach, and of an
// opaque one only the part of the screen the projector covers.
// Still meshes (merged scenery that never moves) go first, without projectors: while their
// camera, lights and looks stay, their picture is copied from the last frame's (GlStillCache.h)
// instead of drawn; projectors that reach them are then drawn over them. Where the cache is not
// in use (GlStillCache::kInUse) they are drawn as any other opaque mesh.
// Limits: the first kMaxLights lights and kMaxProjectors projectors of a camera (warned once);
// sorting is by bounds, so crossing transparent meshes may show in either order.
// Private to engine/backend/sdl.
#pragma once

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/sdl/GlFrame.h"
#include "engine/backend/sdl/GlShaders.h"
#include "engine/backend/sdl/GlStillCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

struct GlMesh;

class GlMeshPass {
public:
    // Programs are built when first needed (a broken driver shows in the log at the first mesh;
    // the canvas pass, made at start, already fails there when shaders cannot build at all).
    GlMeshPass();
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    // Draws the pass's meshes into the target (bound, its viewport set); `clearTarget` clears it
    // as the camera asks, and is called first unless the meshes are drawn on a stage that then
    // covers the camera's part of the target whole. A target whose rows run top first
    // (GlTarget::upsideDown) is drawn upside down. Returns a stage that now holds the whole
    // screen, for the rest of the frame to be drawn on (GlScreen::DrawOn), or an empty one.
    GlStage Draw(const CameraPass& pass, const GlTarget& target, GlFrame& frame, const std::function<void()>& clearTarget);
    // Gives back kept pictures of scenery no camera showed for a while.
    void EndFrame(uint64_t frame) { still_.EndFrame(frame); }

private:
    struct Program {
        GLuint id = 0;
        bool failed = false;
        int projectors = 0;
        GLint viewProjection = -1, opaque = -1, lit = -1, lightCount = -1;
        GLint ambient = -1, cameraPosition = -1, lightVector = -1, lightColor = -1;
        GLint projectorMatrix = -1, projectorColor = -1, projectorDirection = -1;
    };
    // What differs between draws of one mesh: placement, normal matrix, material colour, gloss.
    struct Instance {
        glm::mat4 model;
        glm::vec3 normal0, normal1, normal2;
        glm::vec4 color;
        float gloss;
    };
    // Consecutive draws of one mesh with one program and texture, drawn in one instanced call.
    struct Group {
        GlMesh* mesh;
        bool lit;
        GLuint texture;  // 0: the material has no picture (none is read)
        int first, count;
        bool transparent;
        bool mirrored;  // drawn with a mirroring model matrix: its windings turn round
        float nearest;  // distance from the camera of its nearest instance
        unsigned projectors;  // bit i: the camera's projector i may reach it
        const MeshDraw* draw;  // its first draw (what the pixel counter names it by)
        bool still;  // of still meshes (drawn first, without projectors, maybe copied)
    };
    struct Entry {
        float depth;  // view space z of its bounds' centre (opaque: of their farthest corner)
        const MeshDraw* draw;
        unsigned projectors;  // as in Group
    };

    static Program MakeProgram(GlState& state, int projectors, bool textured);
    Program* ProgramFor(GlState& state, int projectors, bool textured);
    void Prepare(const Program& p, const CameraPass& pass, const glm::mat4& viewProjection, unsigned projectors, int lights,
                 GlFrame& frame);
    void PointInstances(int first);
    bool SmallFootprint(const CameraPass& pass, const glm::mat4& viewProjection, unsigned mask, const glm::ivec4& viewport,
                        glm::ivec4& rect);
    void AddInstance(const Entry& e, bool isTransparent, bool still, GlResources& resources);

    // [projectors][textured], each built when first needed; lit and unlit meshes and any number
    // of lights share them (u_lit and u_lightCount say which).
    Program programs_[gl::kMaxProjectors + 1][2];
    GLuint instanceVbo_ = 0;
    Material defaultMaterial_;
    bool warnedLights_ = false, warnedProjectors_ = false;

    // Scratch kept between frames.
    std::vector<Entry> opaque_, transparent_, stillEntries_;
    std::vector<const MeshDraw*> stillDraws_;
    GlStillCache still_;
    std::vector<Instance> instances_;
    std::vector<Group> groups_;
    std::vector<std::tuple<unsigned, glm::ivec4, bool>> footprints_;  // this pass: projector set, rectangle, small
    std::vector<std::pair<size_t, size_t>> counted_;  // pixel counting: opaque group, its count
};

}  // namespace engine
