// SceneManager: the loaded scenes, scene loads by name, background loads, the scene-loaded event.
//
// A scene "X" is the document "Scenes/X" (assets/Scenes/X.json). LoadScene replaces every loaded
// scene except the one of surviving objects; it takes effect in the scene step of the current
// frame (or of the next frame when called outside one). A background load advances one stage per
// frame in the scene step: first the document is read and checked (progress 0.5), then the scene
// replaces the current one (progress 1, isDone) and the scene-loaded event fires.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/ParsedScene.h"

namespace engine {

class Engine;
class Scene;
class GameObject;

class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return name_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false, failed_ = false;
    int stage_ = 0;
    ParsedScene parsed_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Loaded scenes in load order; the surviving-objects scene comes last.
    std::vector<Scene*> loadedScenes() const;

    // Requests a load; it happens in the scene step of this (or the next) frame.
    void LoadScene(const std::string& name);
    // Loads at once, outside the frame loop (start-up, tests). Returns false (logged) on failure.
    bool LoadSceneNow(const std::string& name);
    // Whether a document for the scene exists (it may still fail to load).
    bool Exists(const std::string& name) const;
    // What was wrong with the last scene that failed to load ("cannot be loaded: ..."), or empty.
    const std::string& lastFailure() const { return lastFailure_; }
    // Starts a background load; absent (and an error logged) when the scene does not exist.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);

    // Called after a scene has become active; the owner tells when to stop calling.
    void AddSceneLoaded(Ref<Object> owner, std::function<void(Scene&)> fn);
    // Called when a scene cannot be loaded (no document, a document that does not read, or one
    // whose objects cannot be built), after the error is logged: the scene's name and what is wrong.
    void AddSceneLoadFailed(Ref<Object> owner, std::function<void(const std::string&, const std::string&)> fn);

    // The frame loop's scene step.
    void Step();

private:
    bool Replace(const std::string& name, const ParsedScene& parsed);
    void Failed(const std::string& name, const std::string& error, bool logIt = true);
    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, not counting the persistent one
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::string requested_;
    std::string lastFailure_;
    std::vector<std::shared_ptr<AsyncLoad>> async_;
    struct Listener { Ref<Object> owner; bool hasOwner; std::function<void(Scene&)> fn; };
    std::vector<Listener> listeners_;
    struct FailListener { Ref<Object> owner; bool hasOwner; std::function<void(const std::string&, const std::string&)> fn; };
    std::vector<FailListener> failListeners_;
};

}  // namespace engine
