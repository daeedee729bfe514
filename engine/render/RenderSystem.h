// RenderSystem: the frame loop's render step: cameras and canvases into a draw list for the
// backend's render device (nothing is drawn without one).
#pragma once

namespace engine {

class Engine;
class RenderDevice;

class RenderSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem();
    void Render(RenderDevice* device);

private:
    Engine& engine_;
};

}  // namespace engine
