// UISystem: the frame loop's user-interface steps: layout of the canvases and pointer routing
// through the current event system.
#pragma once

namespace engine {

class Engine;
class Camera;
struct CameraPass;

class UISystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem();
    // Input step: pointer events of this frame to the widgets under the pointer.
    void ProcessInput();
    // Brings every canvas's rectangles in line with the screen (before input and before render).
    void Layout();
    // Render step: adds the items of the canvases that `camera` draws to its pass.
    void AppendCanvasItems(const Camera& camera, CameraPass& pass);

private:
    Engine& engine_;
};

}  // namespace engine
