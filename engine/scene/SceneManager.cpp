/*
 * Swaps the active scene by name, either at once or through requests that Step carries out. The
 * paths meet in Replace, which tears down the old scenes, builds the new one and calls the
 * scene-loaded listeners. A document is parsed before Replace runs, so one that does not read
 * leaves the current scene in place. Background loads use no thread here: their parsing and
 * building run inside Step.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {
std::string SceneFile(Engine& e, const std::string& name) {
    return e.resources().FindFile("Scenes/" + name, typeid(TextAsset));
}
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // Kept apart from scenes_, so Replace does not destroy it when it clears that list.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

// Holds one name: a second call before Step replaces the first, and an empty name requests
// nothing.
void SceneManager::LoadScene(const std::string& name) { requested_ = name; }

bool SceneManager::LoadSceneNow(const std::string& name) {
    std::string file = SceneFile(engine_, name);
    if (file.empty()) {
        Failed(name, "cannot be loaded: there is no Scenes/" + name + " document");
        return false;
    }
    ParsedScene parsed;
    try {
        parsed = SceneLoader::ParseScene(file);
    } catch (const std::exception& e) {
        Failed(name, std::string("cannot be loaded: ") + e.what());
        return false;
    }
    return Replace(name, parsed);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (SceneFile(engine_, name).empty()) {
        Failed(name, "cannot be loaded: there is no Scenes/" + name + " document");
        return nullptr;
    }
    auto op = std::make_shared<AsyncLoad>();
    op->name_ = name;
    async_.push_back(op);
    return op;
}

bool SceneManager::Replace(const std::string& name, const ParsedScene& parsed) {
    // Objects go while their Scene still exists. After clear(), active_ dangles until it is set to
    // the new scene below.
    for (auto& s : scenes_) EngineInternals::DestroySceneObjects(engine_, *s);
    scenes_.clear();
    scenes_.push_back(std::make_unique<Scene>(name));
    active_ = scenes_.back().get();
    std::string broken;
    try {
        SceneLoader::BuildScene(engine_, *active_, parsed);
    } catch (const std::exception& e) {
        broken = e.what();
        log::Error("scene '" + name + "' is broken: " + broken);
    }
    // Handlers may add listeners, which could reallocate the vector, so the loop walks a copy;
    // additions are first called on the next load.
    auto listeners = listeners_;
    for (auto& l : listeners) {
        if (l.hasOwner && !l.owner) continue;
        engine_.Guard("scene-loaded handler", [&] { l.fn(*active_); });
    }
    // Runs after the calls, so owners that died in a handler are dropped too. Listeners registered
    // without an owner stay.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return l.hasOwner && !l.owner; }),
                     listeners_.end());
    // The empty scene stays active, as before; those who wait for the scene hear that it failed.
    if (!broken.empty()) Failed(name, "is broken: " + broken, false);
    return true;
}

bool SceneManager::Exists(const std::string& name) const { return !SceneFile(engine_, name).empty(); }

void SceneManager::Failed(const std::string& name, const std::string& error, bool logIt) {
    // Set before the handlers run, so they can already read lastFailure().
    lastFailure_ = error;
    if (logIt) log::Error("scene '" + name + "' " + error);
    auto listeners = failListeners_;
    for (auto& l : listeners) {
        if (l.hasOwner && !l.owner) continue;
        engine_.Guard("scene-load-failed handler", [&] { l.fn(name, error); });
    }
}

void SceneManager::AddSceneLoadFailed(Ref<Object> owner,
                                      std::function<void(const std::string&, const std::string&)> fn) {
    bool has = bool(owner);
    failListeners_.push_back(FailListener{std::move(owner), has, std::move(fn)});
}

void SceneManager::AddSceneLoaded(Ref<Object> owner, std::function<void(Scene&)> fn) {
    // Must be read before owner is moved from. It tells a listener that never had an owner from
    // one whose owner has died, as both refs test false later.
    bool has = bool(owner);
    listeners_.push_back(Listener{std::move(owner), has, std::move(fn)});
}

void SceneManager::Step() {
    if (!requested_.empty()) {
        std::string name;
        // Empties the request before loading, so a LoadScene call from a handler survives for the
        // next Step.
        name.swap(requested_);
        LoadSceneNow(name);
    }
    // A copy again, as handlers may start loads; those get their first stage in the next Step.
    auto ops = async_;
    for (auto& op : ops) {
        if (op->stage_ == 0) {
            try {
                op->parsed_ = SceneLoader::ParseScene(SceneFile(engine_, op->name_));
                op->progress_ = 0.5f;
                op->stage_ = 1;
            } catch (const std::exception& e) {
                op->failed_ = true;
                op->stage_ = 2;
                Failed(op->name_, std::string("cannot be loaded: ") + e.what());
            }
        } else if (op->stage_ == 1) {
            // The state is final before Replace, so scene-loaded handlers already see isDone()
            // true and progress 1.
            auto parsed = std::move(op->parsed_);
            op->stage_ = 2;
            op->progress_ = 1.0f;
            op->done_ = true;
            Replace(op->name_, parsed);
        }
    }
    async_.erase(std::remove_if(async_.begin(), async_.end(), [](auto& op) { return op->stage_ >= 2; }),
                 async_.end());
}

}  // namespace engine
