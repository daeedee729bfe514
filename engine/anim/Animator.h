// Animator: runs an AnimatorController on its object: parameters, the current state of each
// layer, and the pose of the objects below it.
//
// It evaluates in its own OnFrame, in scaled game time (a time scale of 0 freezes it): advance
// the state's time, take at most one transition per layer (the triggers it tested are consumed),
// then set the animated properties of the current states, later layers over earlier ones. Values
// set after its OnFrame in a frame (by later behaviours or timed calls) act in the next frame.
// Disabled, it does not evaluate: the objects keep the pose reached, and the states and
// parameters are kept for when it is enabled again. A different controller starts afresh (its
// defaults, its default states). Unknown parameters and states are warned about in the log and
// ignored.
#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatorController;
class AnimationClip;
struct AnimState;
struct AnimCondition;
struct AnimLayer;
struct AnimTransition;
enum class AnimParamType;

class Animator final : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;  // scales every state's playing speed

    void VisitFields(FieldVisitor& f) override;

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;  // set and not yet consumed
    bool HasParameter(std::string_view name) const;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // Switches a layer (-1: the first layer that has the state) to a state. normalizedTime 0
    // restarts it from the start; kKeepTime leaves it where it is when it already plays, else
    // starts it from the start. The pose follows at the next evaluation.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);

    int layerCount() const;
    // The current state's name ("" without a controller) and its normalized time (1 = one cycle;
    // it keeps counting past 1).
    std::string currentStateName(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    bool IsInState(std::string_view stateName, int layer = 0) const;
    // The controller's clips in order, with their lengths (empty without a controller).
    std::vector<std::shared_ptr<AnimationClip>> clips() const;

    // Evaluates one step of dt seconds now (OnFrame does this each frame).
    void Evaluate(float dt);

    // Clip events reached while playing: (animator, event name).
    Event<Animator&, const std::string&> eventFired;

protected:
    void OnFrame(float dt) override;

private:
    struct LayerRun {
        int state = 0;
        double time = 0.0;   // seconds played in the state (scaled by its speed)
        bool entered = true; // just entered: events at time 0 still fire
    };
    bool EnsureBound() const;
    int Param(std::string_view name, const char* op) const;
    int TypedParam(std::string_view name, const char* op, AnimParamType want) const;
    bool ConditionsHold(const std::vector<AnimCondition>& conditions) const;
    const AnimTransition* Choose(const AnimLayer& layer, int state, double norm) const;
    void Apply(const AnimState& state, double time);
    void FireEvents(const AnimState& state, double from, double to, bool inclusive);
    GameObject* Target(const std::string& path);

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<float> values_;
    mutable std::vector<LayerRun> layers_;
    std::unordered_map<std::string, Ref<GameObject>> targets_;
    std::set<std::string> warnedPaths_;
};

}  // namespace engine
