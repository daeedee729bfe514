// EngineInternals: the engine's hooks for its own parts. GameObject, Behaviour and Transform
// report changes through it, the scene loader builds in the staging scene and moves the result
// into a live one. Private to the engine: only its .cpp files (and the engine's white-box tests)
// include this header; game code sees Engine.h alone.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class EngineInternals {
public:
    // A component joined an object: a behaviour goes on the frame list and, on an active object
    // of a live scene, comes to life at once (OnCreate, OnEnable).
    static void OnComponentAttached(Engine& e, Component& c) { e.OnComponentAttached(c); }
    // An object's own active flag changed: OnEnable / OnDisable down its tree.
    static void OnActiveChanged(Engine& e, GameObject& root) { e.OnActiveChanged(root); }
    static void OnBehaviourEnabledChanged(Engine& e, Behaviour& b) { e.OnBehaviourEnabledChanged(b); }
    // After a SetParent: the tree follows its new parent's scene and active flags.
    static void OnParentChanged(Engine& e, GameObject& object, Scene* newScene) { e.OnParentChanged(object, newScene); }
    static void AddTimedCall(Engine& e, Behaviour& owner, std::string name, float delay, std::function<void()> op) {
        e.AddTimedCall(owner, std::move(name), delay, std::move(op));
    }
    static SequenceRunner& Sequences(Engine& e) { return e.sequences_; }

    // Where documents and copies are built before they go live (nothing in it is awake).
    static Scene& StagingScene(Engine& e) { return *e.staging_; }
    // Moves a root object into another scene, waking it up if that scene is live.
    static void MoveRootToScene(Engine& e, GameObject& root, Scene& scene) { e.MoveRootToScene(root, scene); }
    // Destroys every object of the scene (OnDisable, OnDestroy); used when a scene unloads.
    static void DestroySceneObjects(Engine& e, Scene& scene) { e.DestroySceneObjects(scene); }
};

}  // namespace engine
