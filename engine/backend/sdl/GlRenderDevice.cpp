// The OpenGL render device: owns the pieces of a frame and runs them in order. Per frame: swap
// the frame before (GlScreen.h), wait while two frames are still queued (GlFrameFences.h),
// forget the state cache, delete dead GL names and free idle render textures, ready the screen
// (the window's own framebuffer); per camera: bind its target, clear, then each pass (meshes,
// canvas); then present, fence the frame and trim the text cache.
// A new pass is a class of its own (see GlFrame.h for the shape), a member here and one line in
// DrawCamera; one drawn once a frame rather than per camera (a shadow map) goes in Render first.
#include "engine/backend/sdl/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlCanvasPass.h"
#include "engine/backend/sdl/GlFrame.h"
#include "engine/backend/sdl/GlFrameFences.h"
#include "engine/backend/sdl/GlMeshPass.h"
#include "engine/backend/sdl/GlPixelCounter.h"
#include "engine/backend/sdl/GlResources.h"
#include "engine/backend/sdl/GlScreen.h"
#include "engine/backend/sdl/GlState.h"
#include "engine/backend/sdl/LetterBox.h"
#include "engine/core/Log.h"

namespace engine {

using namespace gl;

namespace {

// The window's context, checked and its functions loaded before anything calls GL.
struct GlContext {
    SDL_Window* window;
    SDL_GLContext context;

    explicit GlContext(SDL_Window* w) : window(w), context(SDL_GL_GetCurrentContext()) {
        if (!context) throw std::runtime_error("no OpenGL context is current");
        if (!LoadFunctions()) throw std::runtime_error("the OpenGL driver lacks functions this game needs (see the log)");
        auto str = [](GLenum e) {
            const GLubyte* s = glGetString(e);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
        };
        log::Info("Render: OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER));
    }
    void MakeCurrent() const {
        if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
    }
};

// The pixel counts of a frame: its totals, then its largest draws, a line each.
void LogPixels(uint64_t frame, const GlRenderDevice::PixelFrame& f) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "Render: pixels of frame %llu: covered %.3f screens, drawn %.3f screens, seen %.3f screens, %zu draws",
                  static_cast<unsigned long long>(frame), f.coveredScreens(), f.drawnScreens(), f.seenScreens(), f.draws.size());
    log::Info(line);
    std::vector<const GlRenderDevice::PixelDraw*> largest;
    for (const auto& d : f.draws) largest.push_back(&d);
    std::sort(largest.begin(), largest.end(), [](auto* a, auto* b) { return a->drawn > b->drawn; });
    const double screen = std::max(1, f.screenPixels);
    for (size_t i = 0; i < largest.size() && i < 16; ++i) {
        std::snprintf(line, sizeof line, "Render: pixels:   covered %.3f drawn %.3f seen %.3f pass %d  ",
                      double(largest[i]->covered) / screen, double(largest[i]->drawn) / screen, double(largest[i]->seen) / screen,
                      largest[i]->pass);
        log::Info(line + largest[i]->what);
    }
}

}  // namespace

// Members are made in this order and undone in reverse: the passes' GL objects go first, the
// resources last (their destructor deletes what died and lets later deaths go).
struct GlRenderDevice::Impl {
    GlContext context;
    GlState state;
    GlResources resources{state};
    GlScreen screen;
    GlFrameFences fences;
    GlMeshPass meshes;
    GlCanvasPass canvas{state};
    std::unique_ptr<GlPixelCounter> pixels;  // the debug mode, while on
    int reportPixelsEvery = 0;
    uint64_t frame = 0;
    Stats stats;

    explicit Impl(SDL_Window* window) : context(window), screen(window) {}
    ~Impl() { SDL_GL_MakeCurrent(context.window, context.context); }

    // The screen as a target (its viewport left to BeginCamera): the window, or the stage the
    // screen is drawn on for the rest of the frame.
    void ScreenTarget(const DrawList& list, GlTarget& target, bool depth) const {
        target.framebuffer = screen.framebuffer(depth);
        target.origin = screen.origin();
        target.upsideDown = screen.upsideDown();
        target.size = glm::vec2(screen.size());
        target.canvas = list.screen.x > 0 && list.screen.y > 0 ? glm::vec2(list.screen) : target.size;
        target.scale = target.size / target.canvas;
    }

    // Binds the camera's target with its viewport; false if it has none.
    bool BeginCamera(const CameraPass& pass, const DrawList& list, GlTarget& target) {
        if (pass.target) {
            GlTexture* data = resources.RenderTarget(*pass.target);
            if (!data) return false;
            target.framebuffer = data->framebuffer;
            target.size = target.canvas = glm::vec2(data->width, data->height);
        } else {
            ScreenTarget(list, target, !pass.meshes.empty());
        }
        ++stats.passes;
        state.BindFramebuffer(target.framebuffer);
        const glm::vec2 scale = target.scale = target.size / target.canvas;
        glm::vec4 vp = pass.viewport.z > 0 && pass.viewport.w > 0 ? glm::vec4(pass.viewport)
                                                                  : glm::vec4(0, 0, target.canvas.x, target.canvas.y);
        glm::ivec4& viewport = target.viewport;
        viewport = target.Rows(glm::ivec4(target.origin.x + int(std::lround(vp.x * scale.x)),
                                          target.origin.y + int(std::lround(vp.y * scale.y)), int(std::lround(vp.z * scale.x)),
                                          int(std::lround(vp.w * scale.y))));
        glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
        return true;
    }

    // Clears the camera's part of its target (bound), as the camera asks.
    void ClearCamera(const CameraPass& pass, const GlTarget& target) {
        const glm::ivec4& viewport = target.viewport;
        if (pass.clear != ClearMode::Nothing) {
            state.SetScissor(true, viewport);  // a camera clears only its own part of the target
            glDepthMask(GL_TRUE);
            if (pass.clear == ClearMode::SolidColor) {
                glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            state.SetScissor(false, {});
        }
    }

    void DrawCamera(const CameraPass& pass, const DrawList& list, GlFrame& f) {
        GlTarget target;
        if (!BeginCamera(pass, list, target)) return;
        ++f.pass;
        // The mesh pass clears the target unless it draws on a stage of its own that covers it.
        if (GlStage stage = meshes.Draw(pass, target, f, [&] { ClearCamera(pass, target); })) {
            screen.DrawOn(stage);  // which holds the whole screen now: the rest goes on it
            ScreenTarget(list, target, false);
            target.viewport = glm::ivec4(target.origin, glm::ivec2(target.size));
            state.BindFramebuffer(target.framebuffer);
        } else if (!pass.target && target.framebuffer != screen.framebuffer()) {
            target.framebuffer = screen.framebuffer();  // the canvas on the stage without its depth
            state.BindFramebuffer(target.framebuffer);
        }
        // The driver starts on the meshes while the canvas is made ready.
        if (!pass.meshes.empty()) glFlush();
        canvas.Draw(pass, target, f);  // last: it sets the viewport to the whole target
    }
};

GlRenderDevice::GlRenderDevice(SDL_Window* window) : impl_(std::make_unique<Impl>(window)) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SetLetterBox(FitLetterBox({w, h}), {w, h});
}

GlRenderDevice::~GlRenderDevice() = default;

void GlRenderDevice::SetLetterBox(const LetterBox& box, glm::ivec2 drawable) { impl_->screen.SetLetterBox(box, drawable); }
void GlRenderDevice::SetBarColor(glm::vec3 color) { impl_->screen.SetBarColor(color); }

glm::ivec2 GlRenderDevice::screenSize() const { return impl_->screen.box().size(); }

void GlRenderDevice::Render(const DrawList& list) {
    Impl& d = *impl_;
    d.context.MakeCurrent();
    d.stats = {};
    GlFrame frame{d.state, d.resources, d.stats, ++d.frame, d.pixels.get(), -1};
    d.screen.SwapPending(d.state);
    d.fences.WaitForRoom();
    if (d.pixels) d.pixels->BeginFrame(list.screen.x * list.screen.y);
    d.state.Forget();
    d.resources.BeginFrame();
    d.screen.BeginFrame(list, d.state);
    for (const CameraPass& pass : list.passes) d.DrawCamera(pass, list, frame);
    if (d.pixels) {
        d.pixels->EndFrame();
        if (d.reportPixelsEvery > 0 && d.frame % uint64_t(d.reportPixelsEvery) == 0) LogPixels(d.frame, d.pixels->last());
    }
    d.screen.Present(d.state);
    d.fences.FrameSubmitted();
    d.canvas.EndFrame(frame);
    d.meshes.EndFrame(d.frame);
}

bool GlRenderDevice::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& d = *impl_;
    if (!d.screen.kept()) {
        log::Error("Render: the screen cannot be read: this run keeps no frame for pictures");
        return false;
    }
    return d.screen.Read(rgba, width, height);
}

void GlRenderDevice::KeepScreen(bool keep) { impl_->screen.SetKept(keep); }

const GlRenderDevice::Stats& GlRenderDevice::lastFrame() const { return impl_->stats; }

namespace {
template <class Count>
double Screens(const GlRenderDevice::PixelFrame& f, Count count) {
    uint64_t sum = 0;
    for (const auto& d : f.draws) sum += count(d);
    return f.screenPixels > 0 ? double(sum) / f.screenPixels : 0.0;
}
}  // namespace

double GlRenderDevice::PixelFrame::coveredScreens() const { return Screens(*this, [](auto& d) { return d.covered; }); }
double GlRenderDevice::PixelFrame::drawnScreens() const { return Screens(*this, [](auto& d) { return d.drawn; }); }
double GlRenderDevice::PixelFrame::seenScreens() const { return Screens(*this, [](auto& d) { return d.seen; }); }

bool GlRenderDevice::CountPixels(bool on) {
#ifdef __EMSCRIPTEN__
    if (on) log::Warning("Render: pixels cannot be counted in a browser");
    return !on;
#else
    if (!on) impl_->pixels.reset();
    else if (!impl_->pixels) impl_->pixels = std::make_unique<GlPixelCounter>();
    return true;
#endif
}

void GlRenderDevice::ReportPixelsEvery(int frames) {
    impl_->reportPixelsEvery = frames;
    CountPixels(frames > 0);
}

const GlRenderDevice::PixelFrame& GlRenderDevice::lastPixels() const {
    static const PixelFrame none;
    return impl_->pixels ? impl_->pixels->last() : none;
}
const std::string& GlRenderDevice::fontPath() const { return impl_->canvas.fontPath(); }

}  // namespace engine
