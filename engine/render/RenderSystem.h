// RenderSystem: the frame loop's render step: cameras and canvases into a draw list for the
// backend's render device (nothing is built or drawn without one).
//
// One CameraPass per enabled camera (Camera::allCameras(), lower depth first) with: every enabled
// renderer with a mesh on an active object of a loaded scene whose layer is in the camera's
// culling mask (in scene order; the mesh once per material), every enabled light, every enabled
// projector with a picture, and then the canvas items the user interface adds for that camera.
//
// Where a camera's picture covers the whole screen, the list is shortened (ScreenCover.h): that
// camera may film straight onto the screen; when it stops, it films once more into its texture
// if the picture is still shown.
// A camera's texture that follows the screen (RenderTexture::FollowScreen) is sized first.
//
// Renderers, lights and projectors sign in here while they are enabled (their OnEnable and
// OnDisable do it), so whatever kind of component they are, and whether or not their type has a
// name for documents, they are drawn; the render step looks at nothing else in the scenes.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

class Behaviour;
class Camera;
class Engine;
class Light;
class Projector;
class RenderDevice;
class Renderer;

class RenderSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem();
    // Builds the frame's draw list and hands it to the device; nothing happens without a device.
    void Render(RenderDevice* device);
    // The draw list of the scenes as they are now (also kept as lastDrawList()).
    const DrawList& BuildDrawList();
    // The list built last. Its pointers are valid until objects or materials change.
    const DrawList& lastDrawList() const { return last_; }

    // What the render step draws: called by the components themselves when enabled / disabled.
    void Register(Renderer& renderer);
    void Register(Light& light);
    void Register(Projector& projector);
    void Unregister(const Behaviour& drawn);
    size_t registeredCount() const { return drawn_.size(); }

private:
    enum class Kind { Renderer, Light, Projector };
    struct Drawn {
        Behaviour* behaviour;
        Kind kind;
    };
    struct Contents;
    void Add(Behaviour& b, Kind kind);
    Contents CollectInSceneOrder();
    CameraPass MakePass(Camera& camera, const Contents& scene, glm::ivec2 screen);

    Engine& engine_;
    std::vector<Drawn> drawn_;  // in scene order as of the last build, new ones at the end
    DrawList last_;
    std::vector<Ref<Camera>> straight_;  // cameras that filmed onto the screen instead of their texture
};

}  // namespace engine
