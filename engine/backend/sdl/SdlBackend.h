// SdlBackend: the real machine: an SDL2 window (titled with the application's name, portrait
// 540x960 by default, resizable) with an OpenGL 3.3 core context, the game's 9:16 screen
// letter-boxed inside it, mouse, touch and keys as engine input in screen points, SDL audio, and
// frame pacing to the platform's target frame rate. Closing the window quits the engine; minimising it or losing
// focus pauses the application, restoring it resumes. Full screen uses the display's own mode
// (no mode change), with the screen letter-boxed in it as in a window.
// Typical use: `InstallSdlBackend(engine, {})`, then `while (!engine.quitRequested()) engine.Frame();`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/backend/Backend.h"

namespace engine {

class GlRenderDevice;
struct LetterBox;

struct SdlOptions {
    int width = 540, height = 960;  // window size (points)
    bool hidden = false;            // no visible window (tests, screenshots)
    bool vsync = true;              // off anyway while the platform is uncapped
    bool audio = true;              // false: a silent sound device
    std::string title;              // empty: the engine's application name (InstallSdlBackend)
    // A debug mode: each draw's pixels counted and logged every N frames (GlPixelCounter.h);
    // InstallSdlBackend takes N from $<prefix>_PIXEL_REPORT. 0: off.
    int pixelReportEvery = 0;
    // The letter-box bars' colour (a browser's page gives its own, so that the bars are the page's).
    glm::vec3 barColor{0.0f};
    // A depth buffer in the window itself. Without one (the default), cameras with meshes draw on
    // stages of their own that have depth (GlStillCache), which saves a screen's worth of memory;
    // a browser, where stages are not used, always gets one.
    bool windowDepth = false;
};

class SdlBackend final : public Backend {
public:
    // Null (with an error log line) when there is no video system or no OpenGL 3.3 core context.
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }
    void PollEvents(Engine& engine) override;
    // Waits for the target frame rate (none when it is <= 0 or the platform is uncapped) and
    // returns the real seconds since the last frame, at most a third of a second.
    double NextFrameStep(Engine& engine) override;
    RenderDevice* renderDevice() override;
    AudioDevice* audioDevice() override;
    bool SetFullscreen(bool on) override;
    bool fullscreen() const override;
    bool SetWindowIcon(const Texture& icon) override;

    GlRenderDevice& glDevice();
    const LetterBox& letterBox() const;
    glm::ivec2 windowSize() const;
    uint32_t windowId() const;  // SDL's number for the window, as its events carry it
    // Resizes the window as a person dragging its border would (the layout follows at once).
    void SetWindowSize(int width, int height);
    // Tells the engine the size of the game's screen (the letter-box area); done on every
    // resize and at each frame's event poll, so call it only before the first frame.
    void ApplyScreenSize(Engine& engine);

#ifdef __EMSCRIPTEN__
    // In a browser: the page going to the background pauses the engine at once, vibration goes
    // to the browser's, the data folder is written to the browser's storage after each save, and
    // the platform's words for the player go to the page.
    void ConnectPage(Engine& engine);
#endif

private:
    SdlBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// SdlBackend::Create as a plain Backend.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options = {});
// Creates the backend, gives the engine its screen size and installs it on the engine. False
// (logged) when no window can be made; the engine then keeps the backend it had.
bool InstallSdlBackend(Engine& engine, const SdlOptions& options = {});

}  // namespace engine
