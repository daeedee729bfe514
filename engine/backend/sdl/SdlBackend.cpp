// The SDL backend: window and context, events to engine input, frame pacing.
#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <thread>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/GlRenderDevice.h"
#include "engine/backend/sdl/GlStillCache.h"
#include "engine/backend/sdl/LetterBox.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr double kMaxStep = 1.0 / 3.0;  // a stall (a dragged window, a debugger) is not replayed as one long frame

double Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void WaitUntil(double deadline) {
    for (;;) {
        double remaining = deadline - Seconds();
        if (remaining <= 0.0) return;
        if (remaining > 0.002)
            SDL_Delay(Uint32((remaining - 0.001) * 1000.0));  // sleep most of it, then spin the last bit
        else
            std::this_thread::yield();
    }
}

int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

#ifdef __EMSCRIPTEN__
// The browser's vibration, where it has one (phones' browsers mostly do; desktops ignore it).
EM_JS(void, BrowserVibrate, (int milliseconds), {
    if (typeof navigator !== "undefined" && navigator.vibrate) navigator.vibrate(milliseconds);
});

// Writes the in-memory copy of the data folder to the browser's storage. A save while a write
// is under way is written after it, so the last save always reaches the storage. The storage
// takes all changed files in one transaction: the record's replacement is whole or not there.
EM_JS(void, BrowserCommitStorage, (), {
    if (Module.stampshopStorageRefused) return;  // the page plays from memory (pre.js)
    var sync = Module.stampshopStorage || (Module.stampshopStorage = {busy: false, again: false});
    if (sync.busy) { sync.again = true; return; }
    sync.busy = true;
    FS.syncfs(false, function done(err) {
        if (err) console.error("stampshop: the record could not be written to the browser's storage: " + err);
        if (sync.again) { sync.again = false; FS.syncfs(false, done); return; }
        sync.busy = false;
        if (Module.onStorageCommitted) Module.onStorageCommitted(!err);
    });
});

// A word for the player, shown by the page over the game (index.html).
EM_JS(void, PageNotice, (const char* text), {
    if (Module.onNotice) Module.onNotice(UTF8ToString(text));
});

// The screen kept awake or let sleep: the page holds the browser's screen wake lock where it has
// one (index.html; taken again when the page comes back, as the browser lets it go when hidden).
EM_JS(void, PageKeepAwake, (int on), {
    if (Module.onKeepAwake) Module.onKeepAwake(!!on);
});

class BrowserActivity final : public PhoneActivity {
public:
    void Vibrate(int64_t milliseconds, int32_t) override { BrowserVibrate(int(std::clamp<int64_t>(milliseconds, 0, 10000))); }
};
#endif

}  // namespace

struct SdlBackend::Impl {
    SdlOptions options;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderDevice> device;
    std::unique_ptr<AudioDevice> audio;

    LetterBox box;
    glm::ivec2 points{0, 0}, drawable{0, 0};
    glm::vec2 mouse{0.0f};
    std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to small ones (lowest free first)

    bool minimized = false, focused = true, hidden = false, paused = false;
    Engine* engine = nullptr;  // the engine it is installed on (for events that come between frames)
    glm::ivec2 windowed{0, 0};  // the window's size before full screen
    int requestedInterval = -1, swapInterval = 0;
    bool started = false;
    double last = 0.0, deadline = 0.0;

    void UpdateLayout() {
        int pw = 0, ph = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &pw, &ph);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (pw <= 0 || ph <= 0 || dw <= 0 || dh <= 0) return;  // minimised: keep the last layout
        points = {pw, ph};
        drawable = {dw, dh};
        box = FitLetterBox(drawable);
        device->SetLetterBox(box, drawable);
    }

    // Window points (SDL's mouse coordinates) to screen points.
    glm::vec2 FromWindowPoint(float x, float y) const {
        glm::vec2 ratio = points.x > 0 && points.y > 0 ? glm::vec2(drawable) / glm::vec2(points) : glm::vec2(1.0f);
        return WindowToScreenPoint(box, glm::vec2(x, y) * ratio);
    }

    int FingerId(SDL_FingerID f, bool create) {
        if (auto it = fingers.find(f); it != fingers.end()) return it->second;
        if (!create) return -1;
        auto taken = [&](int k) {
            return std::any_of(fingers.begin(), fingers.end(), [k](const auto& entry) { return entry.second == k; });
        };
        int id = 0;
        while (taken(id)) ++id;
        fingers[f] = id;
        return id;
    }

    void UpdatePause(Engine& engine) {
        bool now = minimized || !focused || hidden;
        if (now == paused) return;
        paused = now;
        engine.SendApplicationPause(paused);
    }

    void UseSwapInterval(int interval) {
#ifdef __EMSCRIPTEN__
        (void)interval;  // the browser paces the frames
        return;
#endif
        if (interval == requestedInterval) return;
        requestedInterval = interval;
        swapInterval = SDL_GL_SetSwapInterval(interval) == 0 ? interval : 0;  // 0: no vsync on this driver
    }

    void Handle(const SDL_Event& e, Engine& engine);

#ifdef __EMSCRIPTEN__
    static int WatchPageHidden(void* data, SDL_Event* e) {
        auto& d = *static_cast<Impl*>(data);
        if (d.engine && e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) {
            d.hidden = true;
            d.UpdatePause(*d.engine);
        }
        return 0;
    }
#endif
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}

SdlBackend::~SdlBackend() {
    Impl& d = *impl_;
#ifdef __EMSCRIPTEN__
    if (d.engine) SDL_DelEventWatch(&Impl::WatchPageHidden, impl_.get());
#endif
    if (d.context) SDL_GL_MakeCurrent(d.window, d.context);
    d.device.reset();
    d.audio.reset();
    if (d.context) SDL_GL_DeleteContext(d.context);
    if (d.window) SDL_DestroyWindow(d.window);
    if (d.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is a mouse, not a finger
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error(std::string("Window: the video system does not start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    Impl& d = *backend->impl_;
    d.options = options;
    d.videoStarted = true;

#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.windowDepth || !GlStillCache::kInUse ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    int w = std::max(1, options.width), h = std::max(1, options.height);
    d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!d.window) {
        log::Error(std::string("Window: no window of ") + std::to_string(w) + "x" + std::to_string(h) + ": " + SDL_GetError());
        return nullptr;
    }
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) {
#ifdef __EMSCRIPTEN__
        log::Error(std::string("Window: no WebGL 2 context: ") + SDL_GetError());
#else
        log::Error(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
#endif
        return nullptr;
    }
    SDL_GL_MakeCurrent(d.window, d.context);
    try {
        d.device = std::make_unique<GlRenderDevice>(d.window);
    } catch (const std::exception& ex) {
        log::Error(std::string("Render: ") + ex.what());
        return nullptr;
    }
    d.UseSwapInterval(options.vsync ? 1 : 0);
    if (options.pixelReportEvery > 0) d.device->ReportPixelsEvery(options.pixelReportEvery);
    d.device->SetBarColor(options.barColor);
    d.audio = OpenSdlAudio(options.audio);
    d.UpdateLayout();
    log::Info("Window: " + std::to_string(d.points.x) + "x" + std::to_string(d.points.y) + ", screen " +
              std::to_string(d.box.width) + "x" + std::to_string(d.box.height) + (options.hidden ? " (hidden)" : ""));
    return backend;
}

RenderDevice* SdlBackend::renderDevice() { return impl_->device.get(); }
AudioDevice* SdlBackend::audioDevice() { return impl_->audio.get(); }
GlRenderDevice& SdlBackend::glDevice() { return *impl_->device; }
const LetterBox& SdlBackend::letterBox() const { return impl_->box; }
glm::ivec2 SdlBackend::windowSize() const { return impl_->points; }
uint32_t SdlBackend::windowId() const { return SDL_GetWindowID(impl_->window); }

bool SdlBackend::SetFullscreen(bool on) {
    Impl& d = *impl_;
    if (on == fullscreen()) return true;
    if (on) SDL_GetWindowSize(d.window, &d.windowed.x, &d.windowed.y);
    if (SDL_SetWindowFullscreen(d.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warning(std::string("Window: no switch to ") + (on ? "full screen" : "the window") + ": " + SDL_GetError());
        return false;
    }
    // Not every video driver gives the window its old size back by itself.
    if (!on && d.windowed.x > 0) {
        glm::ivec2 now{0, 0};
        SDL_GetWindowSize(d.window, &now.x, &now.y);
        if (now != d.windowed) SDL_SetWindowSize(d.window, d.windowed.x, d.windowed.y);
    }
    // Where the switch is done at once the layout follows now; elsewhere its resize event brings it.
    d.UpdateLayout();
    log::Info(std::string("Window: ") + (on ? "full screen " : "windowed ") + std::to_string(d.points.x) + "x" +
              std::to_string(d.points.y) + ", screen " + std::to_string(d.box.width) + "x" + std::to_string(d.box.height));
    return true;
}

bool SdlBackend::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

bool SdlBackend::SetWindowIcon(const Texture& icon) {
    const int w = icon.width(), h = icon.height();
    if (w <= 0 || h <= 0 || icon.pixels().size() != size_t(w) * size_t(h) * 4) {
        log::Warning("Window: the icon has no pixels");
        return false;
    }
    // SDL copies the pixels into the window's own icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels().data()), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::Warning(std::string("Window: the icon cannot be made: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(impl_->window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void SdlBackend::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height));
    impl_->UpdateLayout();
}

void SdlBackend::ApplyScreenSize(Engine& engine) {
    if (engine.platform().screenSize() != impl_->box.size()) engine.platform().SetScreenSize(impl_->box.size());
}

void SdlBackend::Impl::Handle(const SDL_Event& e, Engine& engine) {
    Input& input = engine.input();
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT: engine.Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: engine.Quit(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateLayout(); break;
                case SDL_WINDOWEVENT_MINIMIZED: minimized = true; UpdatePause(engine); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; UpdatePause(engine); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; UpdatePause(engine); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; UpdatePause(engine); break;
                case SDL_WINDOWEVENT_SHOWN: hidden = false; UpdatePause(engine); break;
                default: break;
            }
            break;
        // Mouse events that SDL makes up from touches are skipped: the touches come on their own.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            ev.kind = InputEvent::Kind::MouseMove;
            ev.position = mouse = FromWindowPoint(float(e.motion.x), float(e.motion.y));
            input.Push(ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || MouseButton(e.button.button) < 0) break;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            ev.button = MouseButton(e.button.button);
            ev.position = mouse = FromWindowPoint(float(e.button.x), float(e.button.y));
            input.Push(ev);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // As the system reports it: with "natural" scrolling switched on, that is the
            // person's choice, so SDL's flipped flag is not undone here.
            ev.kind = InputEvent::Kind::Wheel;
            ev.wheel = glm::vec2(e.wheel.preciseX, e.wheel.preciseY);
            ev.position = mouse;
            input.Push(ev);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // a finger that went down before we looked
            ev.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                      : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                               : InputEvent::Kind::TouchMove;
            ev.finger = id;
            ev.position = NormalizedToScreenPoint(box, drawable, {e.tfinger.x, e.tfinger.y});
            if (e.type == SDL_FINGERUP) fingers.erase(e.tfinger.fingerId);
            input.Push(ev);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;  // held keys stay held in Input
            ev.key = KeyNameForSdlKey(e.key.keysym.sym);
            if (ev.key.empty()) break;
            ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            input.Push(ev);
            break;
        default: break;
    }
}

void SdlBackend::PollEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Handle(e, engine);
    ApplyScreenSize(engine);
}

double SdlBackend::NextFrameStep(Engine& engine) {
    Impl& d = *impl_;
    const Platform& platform = engine.platform();
    d.UseSwapInterval(d.options.vsync && !platform.uncapped() ? 1 : 0);
    const int fps = platform.targetFrameRate();
#ifdef __EMSCRIPTEN__
    const bool capped = false;  // one frame per animation frame of the page: the browser paces them
#else
    const bool capped = fps > 0 && !platform.uncapped();
#endif
    double now = Seconds();
    if (!d.started) {
        d.started = true;
        d.last = d.deadline = now;
        return capped ? 1.0 / fps : 1.0 / 60.0;
    }
    if (capped) {
        // With vsync at or below the target, the swap already paces the frames.
        SDL_DisplayMode mode{};
        bool vsyncPaces = d.swapInterval == 1 &&
                          SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(d.window)), &mode) == 0 &&
                          mode.refresh_rate > 0 && fps >= mode.refresh_rate - 1;
        if (!vsyncPaces) {
            const double period = 1.0 / fps;
            d.deadline += period;
            if (now > d.deadline + period) d.deadline = now;  // far behind: start afresh, no catching up
            WaitUntil(d.deadline);
            now = Seconds();
        }
    }
    double dt = now - d.last;
    d.last = now;
    return std::clamp(dt, 0.0, kMaxStep);
}

#ifdef __EMSCRIPTEN__
void SdlBackend::ConnectPage(Engine& engine) {
    // A page sent to the background gets no more frames until it comes back, so the pause (and
    // the save it brings) cannot wait for the next frame's events.
    if (!impl_->engine) SDL_AddEventWatch(&Impl::WatchPageHidden, impl_.get());
    impl_->engine = &engine;
    engine.platform().SetActivity(std::make_unique<BrowserActivity>());
    engine.platform().SetStorageCommitHandler([] { BrowserCommitStorage(); });
    engine.platform().SetPlayerNoticeHandler([](const std::string& text) { PageNotice(text.c_str()); });
    engine.platform().SetScreenAwakeHandler([](bool on) { PageKeepAwake(on ? 1 : 0); });
}
#endif

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options) { return SdlBackend::Create(options); }

bool InstallSdlBackend(Engine& engine, const SdlOptions& options) {
    SdlOptions named = options;
    if (named.title.empty()) named.title = engine.config().app.name;
    if (const char* every = std::getenv((engine.config().app.envPrefix + "_PIXEL_REPORT").c_str()))
        named.pixelReportEvery = std::max(0, std::atoi(every));
    auto backend = SdlBackend::Create(named);
    if (!backend) return false;
    backend->ApplyScreenSize(engine);
#ifdef __EMSCRIPTEN__
    backend->ConnectPage(engine);
#else
    // SDL keeps the screensaver off from its start; the game says when that is wanted.
    engine.platform().SetScreenAwakeHandler([](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
#endif
    engine.SetBackend(std::move(backend));
    return true;
}

}  // namespace engine
