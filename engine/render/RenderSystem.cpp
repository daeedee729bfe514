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
        for (const Drawn& d : scene.renderers) {
            if (d.layer < 0 || d.layer >= 32 || !((camera->cullingMask >> d.layer) & 1u)) continue;
            const glm::mat4& model = *d.model;
            const auto& materials = d.renderer->sharedMaterials();
            bool any = false;
            for (const auto& m : materials) {
                if (!m) continue;
                pass.meshes.push_back(MeshDraw{d.mesh, m.get(), model});
                any = true;
            }
            if (!any) pass.meshes.push_back(MeshDraw{d.mesh, &DefaultMaterial(), model});
        }
        pass.lights = scene.lights;
        pass.projectors = scene.projectors;
        engine_.ui().AppendCanvasItems(*camera, pass);
        list.passes.push_back(std::move(pass));
    }
    last_ = std::move(list);
    return last_;
}

}  // namespace engine
