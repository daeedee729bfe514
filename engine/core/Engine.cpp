/*
 * Runs the game frame by frame and carries every object through its life. Frame goes through
 * input, time, OnStart, OnFrame, timed calls, sequences, tweens, contacts, destruction, scene
 * changes and rendering in a fixed order. Changes of activity, parent or scene end in BringToLife,
 * Enable or Disable, which call the hooks and keep one bit a behaviour that tells PhaseFrame whom
 * to step. Destruction calls the hooks first and then moves the memory to a graveyard, so raw
 * pointers held further up the stack stay readable until FreeGraveyard at the end of the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/CoreLoaders.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// The engine that Current() answers with on this thread. Engines nest: the constructor remembers
// the one before and the destructor puts it back, so engines sharing a thread must end in reverse
// order of creation.
thread_local Engine* gCurrent = nullptr;

// The configuration wins, then the environment variable, then the build's folder. With envPrefix
// "GAME" the variable is GAME_ASSETS; its whole value is taken as one root, and an empty value
// counts as unset.
std::vector<std::string> DefaultRoots(const EngineConfig& c) {
    if (!c.assetRoots.empty()) return c.assetRoots;
    const std::string variable = c.app.envPrefix + "_ASSETS";
    if (const char* env = std::getenv(variable.c_str()); env && *env) return {env};
    return {STAMPSHOP_DEFAULT_ASSETS};  // the build's own assets folder
}

}  // namespace

// The order matters: gCurrent is set first so that Current() already works while the subsystems
// are built, and resources_ must exist before the loaders register with it.
Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    previous_ = gCurrent;
    gCurrent = this;
    random_.Seed(config_.seed);
    // Stands in until SetBackend replaces it, so an engine can run without a window.
    backend_ = std::make_unique<HeadlessBackend>(config_.fixedStep);
    resources_ = std::make_unique<Resources>(*this, DefaultRoots(config_));
    RegisterCoreLoaders(*this, *resources_);
    RegisterUILoaders(*this, *resources_);
    RegisterMediaLoaders(*this, *resources_);
    RegisterRenderLoaders(*this, *resources_);
    staging_ = std::make_unique<Scene>("(staging)", false);
    scenes_ = std::make_unique<SceneManager>(*this);
    input_ = std::make_unique<Input>();
    gestures_ = std::make_unique<Gestures>(*this);
    platform_ = std::make_unique<Platform>(config_.dataDir.empty()
                                               ? Platform::DefaultDataDir(config_.app.folder, config_.app.envPrefix)
                                               : config_.dataDir);
    platform_->SetScreenSize({config_.screenWidth, config_.screenHeight});
    physics_ = std::make_unique<Physics>(*this);
    ui_ = std::make_unique<UISystem>(*this);
    render_ = std::make_unique<RenderSystem>(*this);
    audio_ = std::make_unique<AudioSystem>(*this);
    // Taken before the log is opened, because OpenFile is told below whether this engine owns the
    // directory.
    if (config_.oneGamePerDataDir) {
        const FolderLock& lock = platform_->LockDataDir(config_.app.folder + ".lock");
        if (lock.state() == FolderLock::State::Unavailable)
            log::Warning("the data directory " + platform_->dataDir() + " cannot be locked (" + lock.why() +
                         "); a second game on it would not be noticed");
    }
    // A second game adds its lines to the first one's log, but leaves the turning of the files
    // to it.
    if (config_.logToFile)
        log::OpenFile(platform_->dataDir(), config_.app.folder + ".log", platform_->ownsDataDir());
}

// Teardown runs from the users to the things they use. OnDisable and OnDestroy run while every
// subsystem still exists, and scenes_ goes late because the object lists are reached through it.
Engine::~Engine() {
    gCurrent = this;
    sequences_.Clear();
    tweens_.Clear();
    // Scenes first, with their lifecycle calls, so that class-wide registries empty themselves.
    for (Scene* s : scenes_->loadedScenes()) DestroySceneObjects(*s);
    // Carries out the destroys that the hooks just called have asked for.
    PhaseDestroy();
    resources_->Clear();
    DestroySceneObjects(*staging_);
    FreeGraveyard();
    audio_.reset();
    render_.reset();
    ui_.reset();
    gestures_.reset();
    physics_.reset();
    objects_.clear();
    graveyardObjects_.clear();
    scenes_.reset();
    classDataSerial_ = NewClassDataSerial();  // nothing remembered may point into what goes now
    // The entries are popped from the back, so the newest goes first; clear() on the vector would
    // promise no order.
    classData_.clear();
    while (!classDataOrder_.empty()) classDataOrder_.pop_back();
    if (config_.logToFile) log::CloseFile();
    gCurrent = previous_;
}

// Atomic because engines on different threads draw from the same counter; a number is not handed
// out twice, even to a later engine in the same process.
uint64_t Engine::NewClassDataSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine exists on this thread");
    return *gCurrent;
}
Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }

// Counts the occupied slots rather than the list's length, since Retire leaves null holes until
// FreeGraveyard packs them.
size_t Engine::behaviourCount() const { return liveBehaviourSlots_; }

// --- Guard -------------------------------------------------------------------------------------

bool Engine::Guard(const std::string& what, const std::function<void()>& fn) {
    // An exception ends just this callback: it is logged and reported as false, and the frame goes
    // on.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log::Error(what + ": " + e.what());
    } catch (...) {
        log::Error(what + ": unknown error");
    }
    return false;
}

// The message is built in the handlers, so a hook that succeeds pays nothing for it. DebugName may
// be called even if the hook destroyed b, because its memory lasts until FreeGraveyard.
bool Engine::Guard(const char* hook, const Behaviour& b, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log::Error(std::string(hook) + " of " + b.DebugName() + ": " + e.what());
    } catch (...) {
        log::Error(std::string(hook) + " of " + b.DebugName() + ": unknown error");
    }
    return false;
}

// --- Frames ------------------------------------------------------------------------------------

void Engine::Frame() { Frame(backend_->NextFrameStep(*this)); }

// Makes this engine current for the length of the frame, so that several engines on one thread can
// be stepped in turn.
void Engine::Frame(double dt) {
    Engine* saved = gCurrent;
    gCurrent = this;
    // Raised before any hook runs. PhaseStart compares it with createdFrame_: a behaviour created
    // between frames, while the serial is 7, may start in frame 8, but one created during frame 8
    // waits for frame 9.
    ++frameSerial_;
    inFrame_ = true;
    // 1. input
    backend_->PollEvents(*this);
    input_->BeginFrame();
    ui_->Layout();
    ui_->ProcessInput();
    gestures_->Update();
    // 2. time
    time_.Advance(dt);
    // 3. start, 4. frame
    PhaseStart();
    // Follows PhaseStart, so a behaviour gets its first OnFrame in the same frame as its OnStart.
    PhaseFrame();
    // 5. timed calls, sequences, tweens
    PhaseTimedCalls();
    sequences_.ResumeFrameWaits(time_.time(), frameSerial_);
    tweens_.Update(time_.deltaTime());
    // 6. contacts
    physics_->Step();
    // 7. end of frame
    sequences_.ResumeEndOfFrame(time_.time(), frameSerial_);
    // Destroys requested by the steps, timed calls and contacts above take effect here, before a
    // scene change can happen.
    PhaseDestroy();
    // 8. scenes; then the destroys the new scene's first callbacks asked for
    scenes_->Step();
    PhaseDestroy();
    // 9. render
    ui_->Layout();
    render_->Render(backend_->renderDevice());
    // Audio runs on unscaled time, so slowing the game time does not slow it.
    audio_->Update(time_.unscaledDeltaTime(), backend_->audioDevice());
    inFrame_ = false;
    // Must stay behind every phase: the loops above hold raw pointers to behaviours and rely on
    // slots that packing would renumber.
    FreeGraveyard();
    gCurrent = saved;
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void Engine::RunSeconds(double seconds) {
    // Measured in unscaled time and in whole frames: at 0.1 s a frame, 0.25 s takes three. The
    // epsilon keeps a sum that rounds slightly short from costing one more frame.
    double start = time_.unscaledTime();
    while (time_.unscaledTime() - start + kTimeEpsilon < seconds) Frame();
}

void Engine::PhaseStart() {
    if (pendingStart_.empty() || !startMayBeDue_) return;
    startMayBeDue_ = false;  // set again below, or by a behaviour switched on meanwhile
    // In place (the list holds every behaviour not yet started, disabled ones too, so it is walked
    // every frame): kept entries move to the front; OnStart may append new ones, read by index.
    const size_t n = pendingStart_.size();
    // Number of entries that stay pending; never above i, so writing to the front cannot overwrite
    // one not yet read.
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = pendingStart_[i];
        // Destroyed behaviours stay allocated until the end of the frame; their flag is cleared.
        if (!b || !b->pendingStart_ || b->destroyed()) continue;
        // Not yet due: OnCreate has not run, or ran in this very frame, or the behaviour is off.
        // One that is off does not raise the flag, as Enable does so when it is switched on.
        if (!b->created_ || b->createdFrame_ >= frameSerial_ || !b->live_) {
            if (b->live_) startMayBeDue_ = true;  // due on a later frame
            pendingStart_[kept++] = b;
            continue;
        }
        // Both flags change before the call, so OnStart is not repeated if it throws. The step bit
        // is also set first, so that an OnStart that switches its behaviour off clears it again.
        b->pendingStart_ = false;
        b->started_ = true;
        MarkStep(*b);
        Guard("OnStart", *b, [b] { b->OnStart(); });
    }
    // Closes the gap between the kept entries and those appended by OnStart. With n = 5, kept = 2
    // and three appended, entries 5..7 move to 2..4 and the list ends up 5 long.
    auto added = pendingStart_.begin() + std::ptrdiff_t(n);
    size_t addedCount = pendingStart_.size() - n;
    std::move(added, pendingStart_.end(), pendingStart_.begin() + std::ptrdiff_t(kept));
    pendingStart_.resize(kept + addedCount);
}

void Engine::PhaseFrame() {
    const float dt = time_.deltaTime();
    // Behaviours attached during this pass lie past n and are not stepped in it.
    const size_t n = behaviours_.size();
    // The word is read again after every step: a step may switch others on or off.
    for (size_t w = 0; w * 64 < n; ++w) {
        for (unsigned from = 0; from < 64;) {
            // Masks off the slots already passed: with from = 3, bits 0..2 are cleared and the
            // next set bit is found from 3 up. The loop ends at from = 64, since shifting by 64
            // would be undefined.
            const uint64_t word = steps_[w] & (~uint64_t(0) << from);
            if (!word) break;
            const unsigned bit = unsigned(std::countr_zero(word));
            const size_t i = w * 64 + bit;
            // The last word may also hold bits of slots added since n was read.
            if (i >= n) break;
            from = bit + 1;
            Behaviour* b = behaviours_[i];
            if (!b || !b->live_ || !b->started_) continue;
            // As Guard, written out: this is the engine's busiest call.
            try {
                b->OnFrame(dt);
            } catch (const std::exception& e) {
                log::Error("OnFrame of " + b->DebugName() + ": " + e.what());
            } catch (...) {
                log::Error("OnFrame of " + b->DebugName() + ": unknown error");
            }
        }
    }
}

// The front of the heap is the call due first. Everything due is taken out before anything runs,
// so a call with no delay added by another timed call waits for the next frame instead of looping
// here.
void Engine::PhaseTimedCalls() {
    const double now = time_.time();
    std::vector<TimedCall> due;
    while (!timed_.empty() && timed_.front().due <= now + kTimeEpsilon) {
        std::pop_heap(timed_.begin(), timed_.end(), TimedCallLater());
        due.push_back(std::move(timed_.back()));
        timed_.pop_back();
    }
    for (auto& call : due) {
        // A delayed Destroy joins the normal queue, which PhaseDestroy empties later in this
        // frame.
        if (call.destroyTarget) {
            pendingDestroy_.push_back(call.destroyTarget);
            continue;
        }
        Behaviour* owner = call.owner.get();
        if (!owner) continue;  // dropped: its behaviour was destroyed
        Guard("timed call " + call.name + " of " + owner->DebugName(), call.op);
    }
}

// The due time is in scaled game time: a delay of 1.5 s asked for at 10 s falls due at 11.5 s. A
// negative delay counts as zero, which from an OnFrame still means this frame.
void Engine::AddTimedCall(Behaviour& owner, std::string name, float delay, std::function<void()> op) {
    timed_.push_back(TimedCall{time_.time() + std::max(0.0f, delay), timedOrder_++, Ref<Behaviour>(&owner), {},
                               std::move(name), std::move(op)});
    std::push_heap(timed_.begin(), timed_.end(), TimedCallLater());
}

void Engine::Quit() {
    quit_ = true;
    if (quitSent_) return;
    // Set before the calls, so an OnApplicationQuit that calls Quit again does not send the round
    // twice.
    quitSent_ = true;
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->created_) Guard("OnApplicationQuit", *b, [b] { b->OnApplicationQuit(); });
}

void Engine::SendApplicationPause(bool paused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->created_)
            Guard("OnApplicationPause", *b, [b, paused] { b->OnApplicationPause(paused); });
}

// --- Objects -----------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Scene* scene) {
    if (!scene) scene = &scenes_->activeScene();
    auto g = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *g;
    ref.scene_ = scene;
    // The pool owns the object; the scene's root list holds a plain pointer. The Transform follows
    // at once because the tree walks in this file call transform() without a check.
    RegisterObject(std::move(g));
    scene->AddRoot(&ref);
    ref.Attach(std::make_unique<Transform>(), typeid(Transform));
    return ref;
}

void Engine::RegisterObject(std::unique_ptr<GameObject> object) {
    // Each object knows its slot, which lets DestroyObjectTree take it out without a search.
    object->poolIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

void Engine::OnComponentAttached(Component& c) {
    auto* b = c.asBehaviour();
    if (!b) return;
    // The slot stays the behaviour's own until FreeGraveyard packs the list. Slots are given in
    // order of attachment, which is thus the order of OnFrame.
    b->updateIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    // One word serves 64 slots, so the 65th behaviour adds a second.
    if (steps_.size() * 64 < behaviours_.size()) steps_.push_back(0);
    ++liveBehaviourSlots_;
    b->pendingStart_ = true;
    pendingStart_.push_back(b);
    startMayBeDue_ = true;
    GameObject& g = c.gameObject();
    // On an inactive object or in a scene that is not live the hooks wait; Awaken or
    // OnActiveChanged calls them later.
    if (g.scene() && g.scene()->live() && g.activeInHierarchy()) BringToLife(*b);
}

// The behaviour's object is active in a live scene: OnCreate the first time, then OnEnable if
// the behaviour is switched on. OnCreate may destroy the behaviour or deactivate its object,
// hence the checks before OnEnable.
void Engine::BringToLife(Behaviour& b) {
    if (!b.created_) {
        // Set before the hook, so an OnCreate that switches its own object off and on again does
        // not run a second time.
        b.created_ = true;
        b.createdFrame_ = frameSerial_;
        Guard("OnCreate", b, [&b] { b.OnCreate(); });
    }
    if (!b.destroyed() && b.enabled_ && !b.live_ && b.gameObject().activeInHierarchy()) Enable(b);
}

// Takes a behaviour that is being destroyed off the frame and start lists; its sequences end.
void Engine::Retire(Behaviour& b) {
    sequences_.StopOwner(b);
    // The slot is emptied, not erased, since PhaseFrame may be walking the list and the other
    // behaviours' indices must hold. The entry in pendingStart_ stays too, and is skipped by its
    // cleared flag.
    if (b.updateIndex_ < behaviours_.size() && behaviours_[b.updateIndex_] == &b) {
        behaviours_[b.updateIndex_] = nullptr;
        SetStepBit(b.updateIndex_, false);
        --liveBehaviourSlots_;
    }
    b.pendingStart_ = false;
}

// Has to be called after each change of live_ or started_, because PhaseFrame finds the behaviours
// to step by these bits alone.
void Engine::MarkStep(const Behaviour& b) {
    if (b.updateIndex_ < behaviours_.size() && behaviours_[b.updateIndex_] == &b)
        SetStepBit(b.updateIndex_, b.live_ && b.started_);
}

void Engine::SetStepBit(size_t index, bool on) {
    // Slot 70 is bit 6 of word 1.
    const uint64_t mask = uint64_t(1) << (index % 64);
    if (on) steps_[index / 64] |= mask;
    else steps_[index / 64] &= ~mask;
}

void Engine::Enable(Behaviour& b) {
    // State first, hook second: if OnEnable switches the behaviour off again, Disable finds it
    // live and undoes it properly.
    b.live_ = true;
    MarkStep(b);
    if (b.pendingStart_) startMayBeDue_ = true;
    Guard("OnEnable", b, [&b] { b.OnEnable(); });
}

void Engine::Disable(Behaviour& b) {
    // Cleared before the hook, so that switching off again from inside OnDisable does not call it
    // twice.
    b.live_ = false;
    MarkStep(b);
    Guard("OnDisable", b, [&b] { b.OnDisable(); });
}

// Brings to life the behaviours of a tree that has entered a live scene, parents first.
void Engine::Awaken(GameObject& root) {
    if (!root.scene() || !root.scene()->live() || !root.activeInHierarchy()) return;
    // A snapshot of references, because a hook may destroy or move objects of the tree; those
    // destroyed meanwhile are skipped, and activity is tested again before each behaviour.
    std::vector<Ref<GameObject>> order;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        order.emplace_back(&g);
        for (Transform* t : g.transform().children()) collect(t->gameObject());
    };
    collect(root);
    for (auto& ref : order) {
        GameObject* g = ref.get();
        if (!g) continue;
        // Components may be added while we walk; index, do not iterate.
        for (size_t i = 0; i < g->components().size(); ++i) {
            auto* b = g->components()[i]->asBehaviour();
            if (b && !b->destroyed() && g->activeInHierarchy()) BringToLife(*b);
        }
    }
}

// Updates the flags of the whole tree without calling a hook, so that hooks later see a consistent
// state. An object that is itself on still changes when its parent goes off. Parents enter the
// list before their children.
void Engine::SetTreeActiveInHierarchy(GameObject& g, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && g.activeSelf_;
    if (now != g.activeInHierarchy_) {
        g.activeInHierarchy_ = now;
        changed.push_back(&g);
    }
    for (Transform* t : g.transform().children()) SetTreeActiveInHierarchy(t->gameObject(), now, changed);
}

void Engine::OnActiveChanged(GameObject& root) {
    GameObject* parent = root.ParentObject();
    // An object without a parent depends on its own flag alone.
    bool parentActive = parent ? parent->activeInHierarchy() : true;
    std::vector<GameObject*> changed;
    SetTreeActiveInHierarchy(root, parentActive, changed);
    // Outside a live scene the flags are kept up to date, but no hook runs.
    if (!root.scene() || !root.scene()->live() || changed.empty()) return;
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    for (auto& ref : refs) {
        GameObject* g = ref.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components().size(); ++i) {
            auto* b = g->components()[i]->asBehaviour();
            if (!b || b->destroyed()) continue;
            // Reads the state as it is now, not as collected: an earlier hook may have switched
            // the object back.
            if (g->activeInHierarchy()) {
                BringToLife(*b);
            } else {
                if (b->live_) Disable(*b);
                // Also for a behaviour that was switched off itself, as it may still have
                // sequences running.
                sequences_.StopOwner(*b);
            }
        }
    }
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    GameObject& g = b.gameObject();
    // One that has not had its OnCreate needs nothing here; BringToLife reads enabled_ when its
    // time comes.
    if (!g.scene() || !g.scene()->live() || !g.activeInHierarchy() || !b.created_) return;
    if (b.enabled_ && !b.live_) Enable(b);
    else if (!b.enabled_ && b.live_) Disable(b);
}

// A null newScene keeps the current scene. Otherwise the whole subtree is given the new one before
// any hook runs.
void Engine::OnParentChanged(GameObject& object, Scene* newScene) {
    Scene* old = object.scene();
    if (newScene && newScene != old) {
        std::function<void(GameObject&)> setScene = [&](GameObject& g) {
            g.scene_ = newScene;
            for (Transform* t : g.transform().children()) setScene(t->gameObject());
        };
        setScene(object);
    }
    bool wasLive = old && old->live();
    bool isLive = object.scene() && object.scene()->live();
    // Awaken visits every active object here, not just the changed ones: an object may have been
    // active already in the scene that was not live, and its behaviours still lack their OnCreate.
    if (!wasLive && isLive) {
        GameObject* parent = object.ParentObject();
        std::vector<GameObject*> changed;
        SetTreeActiveInHierarchy(object, parent ? parent->activeInHierarchy() : true, changed);
        Awaken(object);
        return;
    }
    OnActiveChanged(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Scenes hold whole trees, so the root moves with everything under it, even if a child was
    // passed.
    GameObject& root = object.transform().root().gameObject();
    Scene* from = root.scene();
    Scene& to = scenes_->persistentScene();
    if (from == &to) return;
    if (!from || !from->live()) {
        log::Error("only objects of a loaded scene can survive scene loads: " + root.DebugName());
        return;
    }
    MoveRootToScene(root, to);
}

void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

void Engine::MoveRootToScene(GameObject& root, Scene& scene) {
    if (root.ParentObject()) root.transform().SetParent(nullptr, true);
    Scene* from = root.scene();
    if (from == &scene) return;
    if (from) from->RemoveRoot(&root);
    scene.AddRoot(&root);
    // Comes last and while scene_ still names the old scene, because OnParentChanged compares the
    // two to tell whether the tree enters a live scene.
    OnParentChanged(root, &scene);
}

// Visits parents before children, inactive objects included. A false from fn ends the whole walk,
// and indexing lets fn append objects meanwhile.
void Engine::ForEachLoadedObject(const std::function<bool(GameObject&)>& fn) {
    std::function<bool(GameObject&)> walk = [&](GameObject& g) {
        if (!fn(g)) return false;
        const auto& kids = g.transform().children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (!walk(kids[i]->gameObject())) return false;
        return true;
    };
    for (Scene* s : scenes_->loadedScenes()) {
        const auto& roots = s->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (!walk(*roots[i])) return;
    }
}

// --- Destroy -----------------------------------------------------------------------------------

void Engine::Destroy(Object* object, float delay) {
    if (!object || object->destroyed()) return;
    if (dynamic_cast<Transform*>(object)) {
        log::Error("a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    // Scaled game time, as for Invoke. The reference does not keep the object alive, so it may be
    // destroyed earlier by other means.
    if (delay > 0.0f) {
        timed_.push_back(TimedCall{time_.time() + delay, timedOrder_++, {}, Ref<Object>(object), "Destroy", {}});
        std::push_heap(timed_.begin(), timed_.end(), TimedCallLater());
        return;
    }
    // The hooks do not run here but in the next PhaseDestroy, so the caller can go on using the
    // object.
    pendingDestroy_.emplace_back(object);
}

// Hooks run before this returns, yet the memory still lasts until FreeGraveyard.
void Engine::DestroyImmediate(Object* object) {
    if (!object || object->destroyed()) return;
    DestroyNow(object);
}

void Engine::PhaseDestroy() {
    // An OnDestroy may ask for more destroys; they gather in the emptied queue and the loop goes
    // round until none are left.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<Object>> list;
        list.swap(pendingDestroy_);
        for (auto& r : list)
            if (Object* o = r.get()) DestroyNow(o);
    }
}

void Engine::DestroyNow(Object* object) {
    if (auto* g = dynamic_cast<GameObject*>(object)) DestroyObjectTree(*g);
    else if (auto* c = dynamic_cast<Component*>(object)) RemoveComponentNow(*c);
}

// Works in passes over the tree: every OnDisable, then every OnDestroy, then the unlinking. An
// OnDestroy can therefore still reach its parent and children. In a scene that is not live, the
// hooks are left out.
void Engine::DestroyObjectTree(GameObject& root) {
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        tree.push_back(&g);
        for (Transform* t : g.transform().children()) collect(t->gameObject());
    };
    collect(root);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    bool live = root.scene() && root.scene()->live();
    if (live) {
        for (auto& r : refs) {
            GameObject* g = r.get();
            if (!g) continue;
            for (size_t i = 0; i < g->components().size(); ++i)
                if (auto* b = g->components()[i]->asBehaviour(); b && b->live_) Disable(*b);
        }
        for (auto& r : refs) {
            GameObject* g = r.get();
            if (!g) continue;
            for (size_t i = 0; i < g->components().size(); ++i) {
                auto* b = g->components()[i]->asBehaviour();
                if (b && b->created_ && !b->destroyed()) Guard("OnDestroy", *b, [b] { b->OnDestroy(); });
            }
        }
    }
    if (root.destroyed()) return;  // an OnDestroy destroyed it already
    root.transform().DetachFromParentList();
    root.transform().parent_ = nullptr;
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        for (auto& c : g->components()) {
            if (auto* b = c->asBehaviour()) Retire(*b);
            c->MarkDestroyed();
        }
        g->MarkDestroyed();
    }
    // Uses the plain pointers, since the objects are marked destroyed by now. One already taken
    // out by a nested destroy no longer matches its slot and is passed over.
    for (GameObject* g : tree) {
        if (g->poolIndex_ < objects_.size() && objects_[g->poolIndex_].get() == g) {
            size_t idx = g->poolIndex_;
            graveyardObjects_.push_back(std::move(objects_[idx]));
            // The last object fills the gap: removing slot 2 of 5 moves the object of slot 4 there
            // and corrects its index.
            if (idx != objects_.size() - 1) {
                objects_[idx] = std::move(objects_.back());
                objects_[idx]->poolIndex_ = idx;
            }
            objects_.pop_back();
        }
    }
}

void Engine::RemoveComponentNow(Component& c) {
    GameObject& g = c.gameObject();
    if (auto* b = c.asBehaviour()) {
        bool live = g.scene() && g.scene()->live();
        if (live && b->live_) Disable(*b);
        if (live && b->created_ && !b->destroyed()) Guard("OnDestroy", *b, [b] { b->OnDestroy(); });
        if (b->destroyed()) return;  // its OnDestroy destroyed it already
        Retire(*b);
    }
    c.MarkDestroyed();
    auto& list = g.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Ownership moves to the graveyard before the erase, which would otherwise free a
            // component whose own method may be on the call stack.
            graveyardComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void Engine::DestroySceneObjects(Scene& scene) {
    // Copied, because destroying a root takes it out of the scene's list.
    std::vector<Ref<GameObject>> roots(scene.roots().begin(), scene.roots().end());
    for (auto& r : roots)
        if (GameObject* g = r.get()) DestroyObjectTree(*g);
}

void Engine::FreeGraveyard() {
    // The start list holds plain pointers, so destroyed behaviours must leave it before their
    // memory is freed below.
    if (!graveyardComponents_.empty() || !graveyardObjects_.empty())
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [](Behaviour* b) { return b->destroyed(); }),
                            pendingStart_.end());
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    // Compact the update list once it is mostly holes.
    if (behaviours_.size() > 64 && liveBehaviourSlots_ * 2 < behaviours_.size()) {
        // Packing keeps the order of the behaviours and so the order of OnFrame. It starts above
        // 64 slots with under half in use: 65 slots are packed at 32 live ones, not at 33.
        size_t packed = 0;  // in place: the list keeps its capacity for the next copies
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (Behaviour* b = behaviours_[i]) {
                const bool step = (steps_[i / 64] >> (i % 64)) & 1;
                b->updateIndex_ = packed;
                SetStepBit(packed, step);  // packed <= i: the bit read is never one already moved
                behaviours_[packed++] = b;
            }
        behaviours_.resize(packed);
        steps_.resize((packed + 63) / 64);
        // With 70 packed slots two words remain, and the second keeps its low 6 bits; stale bits
        // above would otherwise pass to behaviours attached later.
        if (packed % 64) steps_.back() &= (uint64_t(1) << (packed % 64)) - 1;  // no bits past the end
    }
}

}  // namespace engine
