#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/DemoScene.h"
#include "app/Dump.h"
#include "app/LevelFigures.h"
#include "app/Script.h"
#include "engine/EngineComponents.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "app/GameComponents.h"
#include "core/CannotStart.h"
#include "screens/MainEntry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "ui/UIManager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define STAMPSHOP_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STAMPSHOP_LEAK_CHECKED 1
#endif
#endif
#if defined(STAMPSHOP_LEAK_CHECKED) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#endif

#ifdef STAMPSHOP_HAS_SDL
#include "engine/backend/sdl/LetterBox.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlBackend.h"
#endif

namespace app {

namespace {

constexpr const char* kFirstScene = "main";
constexpr const char* kWindowIcon = "Textures/Splash/app_icon";
// Measured on the unscaled clock, so a time scale of 0 left behind by the script does not hold up
// the end of the run.
constexpr double kCannotStartShown = 15.0;

// Headless play that can still take pictures: fixed steps, no window events, no sound, and a
// hidden offscreen renderer behind the render device.
class HeadlessWithRenderer final : public engine::Backend {
public:
    // Takes ownership of the renderer. The step is in seconds and does not depend on how long a
    // frame really took.
    HeadlessWithRenderer(std::unique_ptr<engine::Backend> renderer, double step) : renderer_(std::move(renderer)), step_(step) {}
    const char* name() const override { return "headless"; }
    // Left empty so that the hidden renderer's own events are not pumped; a script still pushes
    // its input straight into the engine.
    void PollEvents(engine::Engine&) override {}
    double NextFrameStep(engine::Engine&) override { return step_; }
    // The device belongs to renderer_, so the pointer is good for as long as this backend lives.
    engine::RenderDevice* renderDevice() override { return renderer_->renderDevice(); }

private:
    std::unique_ptr<engine::Backend> renderer_;
    double step_;
};

// Finds an object in the loaded scenes by a path with or without a leading slash. For
// "/Canvas/Panel/Button" the root must be named "Canvas" and Transform::Find gets "Panel/Button".
// Returns null when nothing matches.
engine::GameObject* FindByPath(engine::Engine& e, const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.front() == '/') p.erase(0, 1);
    auto slash = p.find('/');
    // With no slash in the path, slash is npos and substr takes the whole string, so a bare name
    // means a root.
    std::string rootName = p.substr(0, slash);
    engine::GameObject* found = nullptr;
    for (engine::Scene* s : e.scenes().loadedScenes()) {
        for (engine::GameObject* root : s->roots()) {
            if (root->name() != rootName) continue;
            if (slash == std::string::npos) return root;
            // A root of the right name that lacks the child does not end the search, since another
            // root or scene can use the same name.
            if (engine::Transform* t = root->transform().Find(std::string_view(p).substr(slash + 1))) {
                found = &t->gameObject();
                return found;
            }
        }
    }
    return found;
}

// The game as the script runner sees it. It keeps only a reference to the engine and must not
// outlive it.
class Host final : public ScriptHost {
public:
    explicit Host(engine::Engine& e) : e_(e) {}
    engine::Engine& engine() override { return e_; }

    // Gives a screen point, or nullopt with error filled in. A target starting with @ is a point
    // in window coordinates; anything else is a path, placed by the centre of its rect if it has
    // one and otherwise by the first camera that accepts it.
    std::optional<glm::vec2> Locate(const std::string& target, std::string& error) override {
        if (!target.empty() && target[0] == '@') {
            float x = 0, y = 0;
            // sscanf returns how many numbers it converted, so "@270" gives 1 and is refused.
            if (std::sscanf(target.c_str() + 1, "%f,%f", &x, &y) != 2) {
                error = "\"" + target + "\" is not a point @X,Y";
                return std::nullopt;
            }
            return WindowToScreen({x, y});
        }
        engine::GameObject* g = FindByPath(e_, target);
        if (!g) {
            error = "no object at \"" + target + "\"";
            return std::nullopt;
        }
        if (auto* rect = g->GetComponent<engine::RectTransform>()) {
            glm::vec2 p;
            // A rect whose centre cannot be had falls through to the cameras, just like an object
            // without a rect.
            if (engine::RectTransformUtility::ScreenCenter(*rect, p)) return p;
        }
        for (engine::Camera* cam : engine::Camera::allCameras()) {
            // A camera with a target texture counts only if that texture is as wide as the screen:
            // one of 256 pixels on a 540 pixel screen is passed over.
            if (cam->targetTexture && cam->targetTexture->width() != e_.platform().screenWidth()) continue;
            // The mask has one bit per layer, so an object on layer 5 needs the bit of value 32.
            if (!(cam->cullingMask & (1u << uint32_t(g->layer())))) continue;
            glm::vec3 s = cam->WorldToScreenPoint(g->transform().position());
            if (s.z > 0) return glm::vec2(s.x, s.y);
        }
        error = "\"" + target + "\" is not drawn by any camera";
        return std::nullopt;
    }
    // A missing object and an inactive one both answer false, so "expect-inactive" also passes for
    // a path that does not exist.
    bool IsActive(const std::string& path) override {
        engine::GameObject* g = FindByPath(e_, path);
        return g && g->activeInHierarchy();
    }
    // An empty text is still an answer and comes back as an empty string; nullopt is kept for a
    // missing object or one without a Text.
    std::optional<std::string> TextOf(const std::string& path, std::string& error) override {
        engine::GameObject* g = FindByPath(e_, path);
        auto* text = g ? g->GetComponent<engine::Text>() : nullptr;
        if (!text) {
            error = g ? "\"" + path + "\" has no text widget" : "no object at \"" + path + "\"";
            return std::nullopt;
        }
        return text->text();
    }
    bool Screenshot(const std::string& file, std::string& error) override { return TakeScreenshot(e_, file, error); }
    bool Dump(const std::string& file, std::string& error) override { return WriteSceneDump(e_, OpenWindows, file, error); }

    // Static so that Run::Finish can take the final picture with no script in play. The device
    // must have been told to keep its screen, which RunGame does for picture runs. In a build
    // without SDL no writer is compiled in and the call ends in the error below.
    static bool TakeScreenshot(engine::Engine& e, const std::string& file, std::string& error) {
        engine::RenderDevice* device = e.backend().renderDevice();
        if (!device) {
            error = "no renderer: this run draws nothing, so there is no picture to take";
            return false;
        }
#ifdef STAMPSHOP_HAS_SDL
        if (engine::WriteScreenshotPng(*device, file)) return true;
#endif
        error = "the screenshot " + file + " could not be written";
        return false;
    }
    static std::vector<std::string> OpenWindows() {
        auto* ui = Quillon::Core::UIManager::Existing();
        return ui ? ui->OpenWindows() : std::vector<std::string>{};
    }

private:
    // Window points count y from the top and screen points from the bottom: on a screen 960 high,
    // (270, 100) becomes (270, 860). A real SDL window also needs its letter box taken into
    // account. The cast fails for HeadlessWithRenderer, which wraps the SDL backend instead of
    // being one, so headless runs use the plain flip.
    glm::vec2 WindowToScreen(glm::vec2 window) {
#ifdef STAMPSHOP_HAS_SDL
        if (auto* sdl = dynamic_cast<engine::SdlBackend*>(&e_.backend())) return engine::WindowToScreenPoint(sdl->letterBox(), window);
#endif
        return {window.x, float(e_.platform().screenHeight()) - window.y};
    }
    engine::Engine& e_;
};

// The icon is optional: a load that throws and one that returns null both end in a warning, and
// the start goes on.
void SetWindowIcon(engine::Engine& e) {
    std::shared_ptr<engine::Texture> icon;
    try {
        icon = e.resources().Load<engine::Texture>(kWindowIcon);
    } catch (const std::exception& err) {
        engine::log::Warning(std::string("the window keeps the system's icon: ") + err.what());
        return;
    }
    if (!icon) {
        engine::log::Warning(std::string("the window keeps the system's icon: there is no picture ") + kWindowIcon);
        return;
    }
    e.backend().SetWindowIcon(*icon);
}

// The screen of a game that cannot start: what is wrong and where the log is, over everything.
void ShowCannotStart(engine::Engine& e, const std::string& reason) {
    const std::string logFile = e.platform().dataDir() + "/stampshop.log";
    // Printed before the screen is attempted, so the reason reaches the terminal even when the
    // layout below cannot be loaded.
    std::fprintf(stderr, "stampshop: the game cannot start: %s\n(the log: %s)\n", reason.c_str(), logFile.c_str());
    try {
        auto layout = e.resources().Load<engine::Template>("UI/CannotStart");
        if (!layout) return;
        engine::GameObject& screen = engine::Instantiate(*layout);
        // A layout without a "Message" child, or with no Text on it, is still shown, just without
        // the reason.
        if (engine::Transform* t = screen.transform().Find("Message"))
            if (auto* text = t->gameObject().GetComponent<engine::Text>())
                text->SetText(reason + "\n\nThe log: " + logFile);
    } catch (const std::exception& err) {
        engine::log::Error(std::string("the cannot-start screen cannot be shown: ") + err.what());
    }
}

// The sanitizer build's leak checker looks at the end of the process, after the window has gone
// and SDL has unloaded the GL driver; the driver's own allocations, which it keeps to the end by
// design, then come from "<unknown module>" and slip past the suppressions that name its
// modules (tests/sanitizer/lsan.supp). So every module loaded when a run ends stays mapped to the
// end of the process. Our own leaks are reported as before.
void KeepModulesForTheLeakCheck() {
#if defined(STAMPSHOP_LEAK_CHECKED) && !defined(__EMSCRIPTEN__)
    std::vector<std::string> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &modules);
    for (const std::string& module : modules) dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// Looks through the parsed commands before any of them runs, because the renderer has to be
// prepared before the first frame. A screenshot inside a block that is later skipped counts too.
bool ScriptTakesPictures(const std::vector<ScriptCommand>& commands) {
    for (auto& c : commands)
        if (std::holds_alternative<script::Screenshot>(c.action)) return true;
    return false;
}

#ifdef __EMSCRIPTEN__
// What the page is told (index.html shows it in window.stampshop).
EM_JS(void, PageFrameDone, (int frames), {
    if (frames == 1 && Module.onFirstFrame) Module.onFirstFrame();
    if (Module.onFrame) Module.onFrame(frames);
});
// The status is the one Finish returned; a page that sets no onGameEnd handler is left alone.
EM_JS(void, PageGameEnded, (int status), {
    if (Module.onGameEnd) Module.onGameEnd(status);
});
#endif

// One run of the game: its frames until the script, the frame or time limit, a quit or the
// cannot-start screen ends it, then the last picture and the exit status.
class Run {
public:
    // host_ and figures_ are built from *e_, which works because e_ is declared, and so
    // initialised, before them. A script with no commands creates no runner and plays like a run
    // without a script.
    Run(const Options& o, std::unique_ptr<engine::Engine> e, std::vector<ScriptCommand> commands)
        : o_(o), e_(std::move(e)), host_(*e_), figures_(*e_) {
        if (!commands.empty()) runner_ = std::make_unique<ScriptRunner>(std::move(commands), host_);
    }

    // One frame; false once the run is over.
    bool Frame() {
        // Script input has to be pushed before the engine's frame so that this frame can use it. A
        // script that quits or fails here ends the run without one more engine frame.
        if (runner_ && !cannotStartUntil_) {
            runner_->BeforeFrame();
            if (runner_->failed() || runner_->quitRequested()) return false;
        }
        e_->Frame();
        ++frames_;
#ifdef __EMSCRIPTEN__
        PageFrameDone(int(frames_));
#endif
        // Unscaled time keeps the script's waits at their written length whatever time scale the
        // script has set.
        if (runner_ && !cannotStartUntil_) runner_->AfterFrame(e_->time().unscaledDeltaTime());
        if (e_->quitRequested()) return false;
        if (o_.frames && frames_ >= *o_.frames) return false;
        // The epsilon absorbs rounding: sixty steps of 1/60 s can add up to slightly less than
        // 1.0.
        if (o_.seconds && e_->time().unscaledTime() + engine::kTimeEpsilon >= *o_.seconds) return false;
        // Tested before the deadline is set below, which gives a headless run the one frame that
        // shows the message: with a deadline of 0.50 set at 0.50 this call returns true, and the
        // next frame, at about 0.52, ends the run.
        if (cannotStartUntil_ && e_->time().unscaledTime() >= *cannotStartUntil_) return false;
        // The test for an unset deadline makes sure the screen is created once, though the reason
        // stays set on later frames.
        if (const std::string* reason = Quillon::Core::CannotStartReason(); reason && !cannotStartUntil_) {
            ShowCannotStart(*e_, *reason);
            cannotStartUntil_ = e_->time().unscaledTime() + (o_.headless ? 0.0 : kCannotStartShown);
        }
        return true;
    }

    int Finish() {
        KeepModulesForTheLeakCheck();
        e_->Quit();
        int status = 0;
        if (!o_.screenshot.empty()) {
            std::string error;
            if (!Host::TakeScreenshot(*e_, o_.screenshot, error)) {
                std::fprintf(stderr, "--screenshot: %s\n", error.c_str());
                status = 1;
            }
        }
        if (runner_ && runner_->failed()) {
            std::fprintf(stderr, "%s\n", runner_->failure().c_str());
            status = 3;
        }
        if (Quillon::Core::CannotStartReason()) status = 4;
        std::printf("stampshop: %ld frames, %.2f s, scene \"%s\"\n", frames_, e_->time().unscaledTime(),
                    e_->scenes().activeScene().name().c_str());
        std::fflush(stdout);
        return status;
    }

private:
    Options o_;
    // Declared before host_ and figures_, which refer to the engine, so that it is destroyed after
    // them.
    std::unique_ptr<engine::Engine> e_;
    Host host_;
    LevelFigures figures_;  // a line of figures at every won level
    // Null when there is no script to play.
    std::unique_ptr<ScriptRunner> runner_;
    long frames_ = 0;
    // Once the game cannot start, the script stops and the message stays up for a while (in a
    // window until it is closed, at most kCannotStartShown seconds; headless one frame).
    std::optional<double> cannotStartUntil_;
};

}  // namespace

int RunGame(const Options& o) {
    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        try {
            commands = LoadScript(o.script);
        } catch (const ScriptParseError& err) {
            std::fprintf(stderr, "%s\n", err.what());
            return 2;
        }
    }
    engine::log::SetConsoleLevel(o.logLevel == "error" ? engine::LogLevel::Error
                                 : o.logLevel == "warning" ? engine::LogLevel::Warning : engine::LogLevel::Info);
    engine::EngineConfig config;
    config.app = {"Stampshop", "stampshop", "STAMPSHOP"};  // window title, data folder and log, $STAMPSHOP_*
    config.dataDir = o.dataDir;
    config.assetRoots = o.assetRoots;
    if (!config.assetRoots.empty()) config.assetRoots.push_back(STAMPSHOP_DEFAULT_ASSETS);
    config.seed = o.seed ? *o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    config.logToFile = true;
    config.oneGamePerDataDir = true;  // the game tells a second one on the same folder to stop
    auto e = std::make_unique<engine::Engine>(config);
    engine::RegisterEngineComponents();
    Quillon::RegisterGameComponents();
    RegisterDemoComponents();
    e->platform().SetUncapped(o.uncapped);

    bool wantPictures = !o.screenshot.empty() || ScriptTakesPictures(commands);
#ifdef STAMPSHOP_HAS_SDL
    if (!o.headless) {
        engine::SdlOptions sdl;
        sdl.width = o.windowWidth;
        sdl.height = o.windowHeight;
#ifdef __EMSCRIPTEN__
        sdl.barColor = glm::vec3(240, 138, 58) / 255.0f;  // the page's orange around the canvas (index.html)
#endif
        if (!engine::InstallSdlBackend(*e, sdl)) {
            engine::log::Error("no window could be opened; playing on without one");
        } else {
            SetWindowIcon(*e);
        }
    } else if (wantPictures) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlOptions sdl;
        sdl.width = o.windowWidth;
        sdl.height = o.windowHeight;
        sdl.hidden = true;
        sdl.title = config.app.name;
        sdl.audio = false;
        sdl.vsync = false;
        if (auto backend = engine::SdlBackend::Create(sdl)) {
            backend->ApplyScreenSize(*e);
            e->SetBackend(std::make_unique<HeadlessWithRenderer>(std::move(backend), 1.0 / 60.0));
        } else {
            engine::log::Warning("no renderer for headless pictures; screenshots will fail");
        }
    }
#endif
    // Keeping each frame readable costs a full-screen read per frame; only picture runs need it.
    if (engine::RenderDevice* device = e->backend().renderDevice()) device->KeepScreen(wantPictures);
    if (o.headless) e->platform().SetScreenSize({o.windowWidth, o.windowHeight});

    const std::string first = o.scene.empty() ? kFirstScene : o.scene;
    if (!e->scenes().LoadSceneNow(first)) {
        // A scene the command line names that is not there is the command's fault; a shipped one
        // that does not load is the game's, said on its screen like any other broken content.
        if (!e->scenes().Exists(first)) return 1;
        Quillon::Core::ReportCannotStart("the scene \"" + first + "\" " + e->scenes().lastFailure());
    } else if (first == kFirstScene && !engine::FindObjectOfType<Quillon::MainEntry>()) {
        Quillon::Core::ReportCannotStart(std::string("the first scene \"") + kFirstScene +
                                         "\" has no MainEntry, so nothing would start the game");
    }

    auto run = std::make_unique<Run>(o, std::move(e), std::move(commands));
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (one per animation frame) and must get control back after
    // each; the run lives on past this call, which does not return.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* r = static_cast<Run*>(arg);
            if (r->Frame()) return;
            emscripten_cancel_main_loop();
            const int status = r->Finish();
            PageGameEnded(status);
            // The engine stays: the page still shows its last frame.
        },
        run.release(), 0, 1);
    return 0;
#else
    while (run->Frame()) {
    }
    return run->Finish();
#endif
}

}  // namespace app
