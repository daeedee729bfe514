// Engine: the context that owns the objects, scenes, clock, schedulers and subsystems, and runs
// the frames.
//
// ONE FRAME, in this order (tests/engine/FrameOrderTest checks it):
//   1. input      backend events into Input; the event system sends pointer events to widgets;
//                 then the finger gestures (down, held, up) go to their subscribers
//   2. time       the clocks advance (scaled by the time scale)
//   3. start      OnStart of behaviours created in an earlier frame, not yet started, enabled
//   4. frame      OnFrame of every enabled behaviour, in creation order
//   5. schedule   due timed calls (and delayed destroys), then step sequences waiting on seconds
//                 or the next frame, then tweens
//   6. contacts   trigger volumes: OnContactBegin / OnContactEnd
//   7. end        sequences waiting for the end of the frame; then pending destroys
//   8. scenes     a requested scene load, or the next stage of a background load, and the
//                 scene-loaded event; then pending destroys once more, so that what the new
//                 scene's OnCreate / OnEnable or a scene-loaded handler destroyed is never drawn
//   9. render     cameras, canvas and sound go to the backend's devices
// Exceptions thrown by game code inside any of these callbacks are logged at error level with
// the callback's name; the frame goes on with the next callback.
//
// There is one current engine per thread (the last one constructed); class-wide services of the
// game reach it through Engine::Current().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

class GameObject;
class Component;
class Behaviour;
class Scene;
class SceneManager;
class Resources;
class Input;
class Gestures;
class Platform;
class Physics;
class UISystem;
class RenderSystem;
class AudioSystem;
class Backend;

// Who runs on the engine. The names pick the per-user data folder, the log file, the
// environment variables that move the asset and data folders, and the window title.
struct AppIdentity {
    std::string name = "Game";       // shown to the player (the window title)
    std::string folder = "game";     // data folder $XDG_DATA_HOME/<folder>; log file <folder>.log
    std::string envPrefix = "GAME";  // $<prefix>_ASSETS, $<prefix>_DATA_DIR
};

struct EngineConfig {
    AppIdentity app;
    std::vector<std::string> assetRoots;  // searched in order; empty: $<prefix>_ASSETS, else the
                                          // assets folder the engine was built with
    std::string dataDir;                  // writable data; empty: $<prefix>_DATA_DIR or per user
    uint64_t seed = 1;
    int screenWidth = 540, screenHeight = 960;  // of the headless backend's pretend screen
    double fixedStep = 1.0 / 60.0;              // the headless backend's frame step
    bool logToFile = false;                     // the rotating log file in the data directory
    bool oneGamePerDataDir = false;             // hold the data directory's lock ("<folder>.lock")
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // --- Frames --------------------------------------------------------------------------------
    void Frame();            // one frame with the backend's time step
    void Frame(double dt);   // one frame with this real time step
    void RunFrames(int n);
    void RunSeconds(double seconds);  // frames of the backend's step until seconds have passed
    // Frames begun so far (the frame under way counts).
    uint64_t frame() const { return frameSerial_; }
    bool inFrame() const { return inFrame_; }

    // Quit as a person closing the game: OnApplicationQuit on every behaviour, once.
    void Quit();
    bool quitRequested() const { return quit_; }
    // The app went to the background (true) or came back (false).
    void SendApplicationPause(bool paused);

    // --- Subsystems ----------------------------------------------------------------------------
    Time& time() { return time_; }
    Layers& layers() { return layers_; }
    Random& random() { return random_; }
    Tweens& tweens() { return tweens_; }
    SceneManager& scenes() { return *scenes_; }
    Resources& resources() { return *resources_; }
    Input& input() { return *input_; }
    Gestures& gestures() { return *gestures_; }
    Platform& platform() { return *platform_; }
    Physics& physics() { return *physics_; }
    UISystem& ui() { return *ui_; }
    RenderSystem& render() { return *render_; }
    AudioSystem& audio() { return *audio_; }
    Backend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<Backend> backend);
    const EngineConfig& config() const { return config_; }

    // Class-wide state of the game's classes (instance slots, registries, once-per-process
    // flags), kept per engine so that every engine, and so every test, starts afresh.
    template <class T>
    T& ClassData() {
        // Asked for many times a frame (every singleton's Instance()): each class remembers its
        // data in the engine it last asked, as the map look-up hashes and compares class names.
        struct Remembered {
            uint64_t serial = 0;
            T* data = nullptr;
        };
        static thread_local Remembered last;
        if (last.serial == classDataSerial_) return *last.data;
        auto it = classData_.find(std::type_index(typeid(T)));
        if (it == classData_.end()) {
            auto p = std::make_shared<T>();
            it = classData_.emplace(std::type_index(typeid(T)), p).first;
            classDataOrder_.push_back(p);
        }
        T* data = static_cast<T*>(it->second.get());
        last = Remembered{classDataSerial_, data};
        return *data;
    }

    // --- Objects -------------------------------------------------------------------------------
    // A new active object at the root of `scene` (default: the active scene).
    GameObject& CreateObject(std::string name, Scene* scene = nullptr);
    // Destroys a GameObject (with its children) or a Component at the end of this frame, or
    // after `delay` seconds of scaled time. Destroying twice is harmless.
    void Destroy(Object* object, float delay = 0.0f);
    // Destroys at once. Only for code that cannot wait for the end of the frame.
    void DestroyImmediate(Object* object);
    // Moves a root object (or the root of this object) to the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    // Calls fn for every object of the loaded scenes, depth first in scene order; fn returns
    // false to stop.
    void ForEachLoadedObject(const std::function<bool(GameObject&)>& fn);
    size_t objectCount() const { return objects_.size(); }
    size_t behaviourCount() const;

    // Runs fn, logging an exception as an error that names `what`. Returns false on exception.
    bool Guard(const std::string& what, const std::function<void()>& fn);
    bool Guard(const char* hook, const Behaviour& b, const std::function<void()>& fn);

private:
    // The hooks the engine's own parts call (objects, behaviours, transforms, the scene loader)
    // are reached through EngineInternals, so that this header stays the game's manual.
    friend class EngineInternals;

    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& root);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void OnParentChanged(GameObject& object, Scene* newScene);
    void AddTimedCall(Behaviour& owner, std::string name, float delay, std::function<void()> op);
    void Awaken(GameObject& root);
    void RegisterObject(std::unique_ptr<GameObject> object);
    void MoveRootToScene(GameObject& root, Scene& scene);
    void DestroySceneObjects(Scene& scene);

    struct TimedCall {
        double due;
        uint64_t order;
        Ref<Behaviour> owner;  // empty for a delayed destroy
        Ref<Object> destroyTarget;
        std::string name;
        std::function<void()> op;
    };
    struct TimedCallLater {
        bool operator()(const TimedCall& a, const TimedCall& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void PhaseStart();
    void PhaseFrame();
    void PhaseTimedCalls();
    void PhaseDestroy();
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject& object);
    void RemoveComponentNow(Component& c);
    void FreeGraveyard();
    void BringToLife(Behaviour& b);
    void Retire(Behaviour& b);
    void Enable(Behaviour& b);
    void MarkStep(const Behaviour& b);
    void Disable(Behaviour& b);
    void SetTreeActiveInHierarchy(GameObject& g, bool parentActive, std::vector<GameObject*>& changed);

    EngineConfig config_;
    Engine* previous_ = nullptr;
    Time time_;
    Layers layers_;
    uint64_t frameSerial_ = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> classData_;
    // Names this engine's class data for the remembered look-ups: unique over all engines, and
    // changed when the data is dropped.
    uint64_t classDataSerial_ = NewClassDataSerial();
    static uint64_t NewClassDataSerial();
    std::vector<std::shared_ptr<void>> classDataOrder_;
    Random random_;
    Tweens tweens_;
    SequenceRunner sequences_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Scene> staging_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Gestures> gestures_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<AudioSystem> audio_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed
    // Beside behaviours_, one bit each: set where the behaviour is live and started, so that the
    // frame loop jumps from one such behaviour to the next instead of visiting each (most are
    // switched off or on inactive objects).
    std::vector<uint64_t> steps_;
    void SetStepBit(size_t index, bool on);
    size_t liveBehaviourSlots_ = 0;
    std::vector<Behaviour*> pendingStart_;
    // False when no behaviour in pendingStart_ is live (the rest wait to be switched on): the
    // start phase then has nothing to do. Set by anything that may make one startable.
    bool startMayBeDue_ = false;
    std::vector<TimedCall> timed_;  // a heap ordered by TimedCallLater
    uint64_t timedOrder_ = 0;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    bool inFrame_ = false;
    bool quit_ = false;
    bool quitSent_ = false;
};

// Shorthands for game code, on the current engine.
inline void Destroy(Object* object, float delay = 0.0f) { Engine::Current().Destroy(object, delay); }
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
