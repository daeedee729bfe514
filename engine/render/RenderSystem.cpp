#include "engine/render/RenderSystem.h"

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
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// A renderer found this frame with what it draws.
struct Drawn {
    const Renderer* renderer;
    const Mesh* mesh;  // held by the renderer's object
    const glm::mat4* model;
    int layer;
};

struct SceneContents {
    std::vector<Drawn> renderers;
    std::vector<LightDraw> lights;
    std::vector<ProjectorDraw> projectors;
};

const Material& DefaultMaterial() {
    static const Material m;  // plain white, lit: a renderer without materials still shows its shape
    return m;
}

// The registered types the render step looks for: comparing type pointers spares a
// dynamic_cast (a walk over class names) for every component of the scenes. These classes are
// final, so a registered type tells exactly what a component is (unregistered ones are skipped).
struct DrawnTypes {
    const ComponentType* mesh = ComponentRegistry::Global().Find("MeshRenderer");
    const ComponentType* skinned = ComponentRegistry::Global().Find("SkinnedMeshRenderer");
    const ComponentType* light = ComponentRegistry::Global().Find("Light");
    const ComponentType* projector = ComponentRegistry::Global().Find("Projector");
};

void Add(const Renderer& r, const GameObject& g, SceneContents& out) {
    if (auto mesh = r.drawnMesh()) out.renderers.push_back(Drawn{&r, mesh.get(), &g.transform().localToWorld(), g.layer()});
}

void Add(const Light& l, const GameObject& g, SceneContents& out) {
    const Transform& t = g.transform();
    out.lights.push_back(LightDraw{l.type == LightType::Directional, t.forward(), t.position(), l.color, l.intensity, l.range});
}

void Add(const Projector& p, const GameObject&, SceneContents& out) {
    if (auto texture = p.projectedTexture())
        out.projectors.push_back(ProjectorDraw{p.viewProjection(), texture.get(), p.sharedMaterial()->color});
}

// Depth first in scene order; inactive subtrees hold nothing live and are skipped.
void Collect(const GameObject& g, const DrawnTypes& types, SceneContents& out) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components()) {
        const Behaviour* b = c->asBehaviour();
        if (!b || !b->isActiveAndEnabled()) continue;
        const ComponentType* t = c->type();
        if (!t) continue;  // unregistered: not one of these (RegisterEngineComponents registers them)
        if (t == types.mesh || t == types.skinned) Add(static_cast<const Renderer&>(*b), g, out);
        else if (t == types.light) Add(static_cast<const Light&>(*b), g, out);
        else if (t == types.projector) Add(static_cast<const Projector&>(*b), g, out);
    }
    for (const Transform* child : g.transform().children()) Collect(child->gameObject(), types, out);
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

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::Render(RenderDevice* device) {
    if (!device) return;
    device->Render(BuildDrawList());
}

const DrawList& RenderSystem::BuildDrawList() {
    SceneContents scene;
    const DrawnTypes types;
    for (Scene* s : engine_.scenes().loadedScenes())
        for (const GameObject* root : s->roots()) Collect(*root, types, scene);

    DrawList list;
    list.screen = engine_.platform().screenSize();
    for (Camera* camera : Camera::allCameras()) {
        CameraPass pass;
        pass.target = camera->targetTexture.get();
        glm::vec2 full = camera->targetTexture
                             ? glm::vec2(camera->targetTexture->width(), camera->targetTexture->height())
                             : glm::vec2(list.screen);
        pass.viewport = {int(std::lround(camera->rect.x * full.x)), int(std::lround(camera->rect.y * full.y)),
                         camera->pixelWidth(), camera->pixelHeight()};
        pass.clear = camera->clearFlags;
        pass.clearColor = camera->backgroundColor;
        pass.view = camera->viewMatrix();
        pass.projection = camera->projectionMatrix();
        pass.cameraPosition = camera->transform().position();
        pass.meshes.reserve(scene.renderers.size());
        // What a camera cannot see costs nothing: meshes and point lights outside its view are left
        // out (the three areas of the game scene lie far apart, each filmed by its own camera).
        const Frustum frustum(pass.projection * pass.view);
        for (const Drawn& d : scene.renderers) {
            if (d.layer < 0 || d.layer >= 32 || !((camera->cullingMask >> d.layer) & 1u)) continue;
            const glm::mat4& model = *d.model;
            glm::vec3 centre, half;
            WorldBox(*d.mesh, model, centre, half);
            if (frustum.Outside(centre, half)) continue;
            const auto& materials = d.renderer->sharedMaterials();
            bool any = false;
            for (const auto& m : materials) {
                if (!m) continue;
                pass.meshes.push_back(MeshDraw{d.mesh, m.get(), model});
                any = true;
            }
            if (!any) pass.meshes.push_back(MeshDraw{d.mesh, &DefaultMaterial(), model});
        }
        for (const LightDraw& l : scene.lights)
            if (l.directional || !frustum.SphereOutside(l.position, l.range)) pass.lights.push_back(l);
        pass.projectors = scene.projectors;
        engine_.ui().AppendCanvasItems(*camera, pass);
        list.passes.push_back(std::move(pass));
    }
    last_ = std::move(list);
    return last_;
}

}  // namespace engine
