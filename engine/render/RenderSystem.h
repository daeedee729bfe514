// RenderSystem: the frame loop's render step: cameras and canvases into a draw list for the
// backend's render device (nothing is built or drawn without one).
//
// One CameraPass per enabled camera (Camera::allCameras(), lower depth first) with: every enabled
// renderer with a mesh on an active object of a loaded scene whose layer is in the camera's
// culling mask (in scene order; the mesh once per material), every enabled light, every enabled
// projector with a picture, and then the canvas items the user interface adds for that camera.
#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class Engine;
class RenderDevice;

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

private:
    Engine& engine_;
    DrawList last_;
};

}  // namespace engine
