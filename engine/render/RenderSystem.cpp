#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCover.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneOrder.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// A renderer found this frame with what it draws.
struct DrawnMesh {
    const Renderer* renderer;
    const Mesh* mesh;  // held by the renderer's object
    const glm::mat4* model;
    int layer;
};

const Material& DefaultMaterial() {
    static const Material m;  // plain white, lit: a renderer without materials still shows its shape
    return m;
}

size_t ComponentIndex(const GameObject& g, const Component& c) {
    const auto& list = g.components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return i;
    return list.size();
}

// The six planes of a camera's view (from its view-projection), for culling what it cannot see.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        glm::vec4 rows[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                             glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
        planes[0] = rows[3] + rows[0];
        planes[1] = rows[3] - rows[0];
        planes[2] = rows[3] + rows[1];
        planes[3] = rows[3] - rows[1];
        planes[4] = rows[3] + rows[2];
        planes[5] = rows[3] - rows[2];
    }
    // A world box (centre, half extents) lies wholly outside one of the planes.
    bool Outside(const glm::vec3& c, const glm::vec3& e) const {
        for (const glm::vec4& p : planes) {
            float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
        }
        return false;
    }
    bool SphereOutside(const glm::vec3& c, float radius) const {
        for (const glm::vec4& p : planes) {
            float len = glm::length(glm::vec3(p));
            if (len > 0 && (glm::dot(glm::vec3(p), c) + p.w) / len < -radius) return true;
        }
        return false;
    }
};

// The world box of a mesh drawn with this model matrix: centre and half extents.
void WorldBox(const Mesh& mesh, const glm::mat4& model, glm::vec3& centre, glm::vec3& half) {
    const Bounds& b = mesh.bounds();
    centre = glm::vec3(model * glm::vec4(b.center, 1.0f));
    glm::vec3 e = b.size * 0.5f;
    glm::mat3 m(model);
    half = glm::vec3(std::fabs(m[0][0]) * e.x + std::fabs(m[1][0]) * e.y + std::fabs(m[2][0]) * e.z,
                     std::fabs(m[0][1]) * e.x + std::fabs(m[1][1]) * e.y + std::fabs(m[2][1]) * e.z,
                     std::fabs(m[0][2]) * e.x + std::fabs(m[1][2]) * e.y + std::fabs(m[2][2]) * e.z);
}

}  // namespace

struct RenderSystem::Contents {
    std::vector<DrawnMesh> renderers;
    std::vector<LightDraw> lights;
    std::vector<ProjectorDraw> projectors;
};

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::Register(Renderer& renderer) { Add(renderer, Kind::Renderer); }
void RenderSystem::Register(Light& light) { Add(light, Kind::Light); }
void RenderSystem::Register(Projector& projector) { Add(projector, Kind::Projector); }

// The engine pairs OnEnable with OnDisable, so a component is never here twice.
void RenderSystem::Add(Behaviour& b, Kind kind) { drawn_.push_back(Drawn{&b, kind}); }

void RenderSystem::Unregister(const Behaviour& b) {
    for (size_t i = 0; i < drawn_.size(); ++i) {
        if (drawn_[i].behaviour != &b) continue;
        drawn_.erase(drawn_.begin() + std::ptrdiff_t(i));  // keeps the scene order of the others
        return;
    }
}

// The registered components in scene order: a path of sibling places per object, compared
// element by element, and the component's place on its object for several on one. The sorted
// order is kept for the next build, where it usually still holds and costs one check.
RenderSystem::Contents RenderSystem::CollectInSceneOrder() {
    struct Placed {
        Drawn drawn;
        uint32_t pathBegin, pathEnd;
        size_t component;
    };
    SceneOrder order(engine_.scenes().loadedScenes());
    std::vector<uint32_t> paths;
    std::vector<Placed> placed;
    placed.reserve(drawn_.size());
    std::vector<Drawn> outside;  // not in a loaded scene: not drawn
    for (const Drawn& d : drawn_) {
        const GameObject& g = d.behaviour->gameObject();
        const auto begin = uint32_t(paths.size());
        if (!order.AppendPath(g, paths)) {
            outside.push_back(d);
            continue;
        }
        placed.push_back(Placed{d, begin, uint32_t(paths.size()), ComponentIndex(g, *d.behaviour)});
    }
    const auto before = [&paths](const Placed& a, const Placed& b) {
        auto p = paths.begin();
        if (std::lexicographical_compare(p + a.pathBegin, p + a.pathEnd, p + b.pathBegin, p + b.pathEnd)) return true;
        if (std::lexicographical_compare(p + b.pathBegin, p + b.pathEnd, p + a.pathBegin, p + a.pathEnd)) return false;
        return a.component < b.component;
    };
    if (!std::is_sorted(placed.begin(), placed.end(), before)) {
        std::sort(placed.begin(), placed.end(), before);
        drawn_.clear();
        for (const Placed& p : placed) drawn_.push_back(p.drawn);
        drawn_.insert(drawn_.end(), outside.begin(), outside.end());
    }

    Contents out;
    for (const Placed& p : placed) {
        const Behaviour& b = *p.drawn.behaviour;
        const Transform& t = b.transform();
        switch (p.drawn.kind) {
        case Kind::Renderer: {
            const auto& r = static_cast<const Renderer&>(b);
            if (auto mesh = r.drawnMesh())
                out.renderers.push_back(DrawnMesh{&r, mesh.get(), &t.localToWorld(), b.gameObject().layer()});
            break;
        }
        case Kind::Light: {
            const auto& l = static_cast<const Light&>(b);
            out.lights.push_back(LightDraw{l.type == LightType::Directional, t.forward(), t.position(), l.color, l.intensity, l.range});
            break;
        }
        case Kind::Projector: {
            const auto& pr = static_cast<const Projector&>(b);
            if (auto texture = pr.projectedTexture())
                out.projectors.push_back(ProjectorDraw{pr.viewProjection(), texture.get(), pr.sharedMaterial()->color});
            break;
        }
        }
    }
    return out;
}

void RenderSystem::Render(RenderDevice* device) {
    if (!device) return;
    device->Render(BuildDrawList());
}

CameraPass RenderSystem::MakePass(Camera& camera, const Contents& scene, glm::ivec2 screen) {
    CameraPass pass;
    pass.target = camera.targetTexture.get();
    glm::vec2 full = camera.targetTexture ? glm::vec2(camera.targetTexture->width(), camera.targetTexture->height())
                                          : glm::vec2(screen);
    pass.viewport = {int(std::lround(camera.rect.x * full.x)), int(std::lround(camera.rect.y * full.y)), camera.pixelWidth(),
                     camera.pixelHeight()};
    pass.clear = camera.clearFlags;
    pass.clearColor = camera.backgroundColor;
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix();
    pass.cameraPosition = camera.transform().position();
    pass.meshes.reserve(scene.renderers.size());
    // What a camera cannot see costs nothing: meshes and point lights outside its view are left
    // out (the three areas of the game scene lie far apart, each filmed by its own camera).
    const Frustum frustum(pass.projection * pass.view);
    for (const DrawnMesh& d : scene.renderers) {
        if (d.layer < 0 || d.layer >= 32 || !((camera.cullingMask >> d.layer) & 1u)) continue;
        const glm::mat4& model = *d.model;
        glm::vec3 centre, half;
        WorldBox(*d.mesh, model, centre, half);
        if (frustum.Outside(centre, half)) continue;
        const auto& materials = d.renderer->sharedMaterials();
        bool any = false;
        for (const auto& m : materials) {
            if (!m) continue;
            pass.meshes.push_back(MeshDraw{d.mesh, m.get(), model, d.renderer->still});
            any = true;
        }
        if (!any) pass.meshes.push_back(MeshDraw{d.mesh, &DefaultMaterial(), model, d.renderer->still});
    }
    for (const LightDraw& l : scene.lights)
        if (l.directional || !frustum.SphereOutside(l.position, l.range)) pass.lights.push_back(l);
    pass.projectors = scene.projectors;
    engine_.ui().AppendCanvasItems(camera, pass);
    return pass;
}

const DrawList& RenderSystem::BuildDrawList() {
    const Contents scene = CollectInSceneOrder();

    DrawList list;
    list.screen = engine_.platform().screenSize();
    const std::vector<Camera*> cameras = Camera::allCameras();
    // Textures that follow the screen take its size (times their scale) before they are filmed.
    for (Camera* camera : cameras)
        if (camera->targetTexture) camera->targetTexture->FitScreen(list.screen);
    for (Camera* camera : cameras) list.passes.push_back(MakePass(*camera, scene, list.screen));
    // A camera that filmed onto the screen last frame and has stopped since films into its own
    // texture once more (first), so that a picture left on show after its camera stops is its
    // last one. A picture no longer shown is not filled: its window went with its camera, and a
    // texture filled for nothing would hold a screen's worth of memory until it is idle.
    std::vector<const RenderTexture*> lastPictures;
    std::vector<CameraPass> fills;
    for (const Ref<Camera>& straight : straight_) {
        Camera* camera = straight.get();
        if (!camera || !camera->targetTexture || std::find(cameras.begin(), cameras.end(), camera) != cameras.end()) continue;
        if (!ListSamples(list, camera->targetTexture.get())) continue;
        fills.push_back(MakePass(*camera, scene, list.screen));
        lastPictures.push_back(camera->targetTexture.get());
    }
    list.passes.insert(list.passes.begin(), std::make_move_iterator(fills.begin()), std::make_move_iterator(fills.end()));
    straight_.clear();
    for (const RenderTexture* texture : ShortenCoveredScreen(list, lastPictures))
        for (Camera* camera : cameras)
            if (camera->targetTexture.get() == texture) straight_.emplace_back(camera);
    last_ = std::move(list);
    return last_;
}

}  // namespace engine
