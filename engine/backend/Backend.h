// Backend: what the frame loop needs from the machine. One implementation per folder:
// backend/headless (no window, no sound device, fixed step) and backend/sdl (window, OpenGL,
// SDL audio). Implement: name, PollEvents, NextFrameStep, the two devices if there are any, and
// the window operations if there is a window.
#pragma once

namespace engine {

class Engine;
class RenderDevice;
class AudioDevice;
class Texture;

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

    // --- The window; a backend without one refuses (false) ------------------------------------
    // Full screen on the whole display (the game's screen stays letter-boxed in it), or back to
    // the window as it was.
    virtual bool SetFullscreen(bool on) { (void)on; return false; }
    virtual bool fullscreen() const { return false; }
    // The window's icon, from the texture's pixels.
    virtual bool SetWindowIcon(const Texture& icon) { (void)icon; return false; }
};

}  // namespace engine
