// Backend: what the frame loop needs from the machine. One implementation per folder:
// backend/headless (no window, no sound device, fixed step) and backend/sdl (window, OpenGL,
// SDL audio). Implement: name, PollEvents, NextFrameStep, and the two devices if there are any.
#pragma once

namespace engine {

class Engine;
class RenderDevice;
class AudioDevice;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Pushes this frame's input events to engine.input(); reports quit, resize, focus changes.
    virtual void PollEvents(Engine& engine) = 0;
    // Seconds of the frame about to run (a real backend paces frames to the target rate here).
    virtual double NextFrameStep(Engine& engine) = 0;
    virtual RenderDevice* renderDevice() { return nullptr; }
    virtual AudioDevice* audioDevice() { return nullptr; }
};

}  // namespace engine
