/*
 * Plays a controller's state machines on an object and writes the resulting pose to it and its
 * descendants. Each frame OnFrame calls Evaluate, which, layer by layer, advances the state's
 * time, lets Choose pick a transition, applies the clip's curves and reports the events passed.
 * Parameters set from outside only change values_, which the conditions read at the next step.
 * values_ and layers_ run parallel to the controller's parameters and layers, so EnsureBound must
 * succeed before either is indexed. Event listeners run in the middle of a step and may change
 * parameters, or the controller itself.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

// Only the controller and the speed are visited; parameter values and the current states are
// run-time data, rebuilt from the controller's defaults.
void Animator::VisitFields(FieldVisitor& f) {
    f.Asset("controller", controller);
    f.Float("speed", speed);
}

// Binding is lazy and compares pointers, so assigning another controller is noticed at the next
// call. It is const, with mutable members, because getters must also work before the first frame.
// Without a controller the old binding stays, so giving the same one back goes on where it was.
bool Animator::EnsureBound() const {
    if (!controller) return false;
    if (bound_ == controller.get()) return true;
    bound_ = controller.get();
    values_.clear();
    for (auto& p : controller->parameters) values_.push_back(p.defaultValue);
    layers_.clear();
    for (auto& l : controller->layers) layers_.push_back(LayerRun{l.defaultState, 0.0, true});
    return true;
}

// Returns the index into values_, or -1 after logging, so callers need only test for i >= 0.
int Animator::Param(std::string_view name, const char* op) const {
    if (!EnsureBound()) {
        log::Warning(std::string(op) + " \"" + std::string(name) + "\" on " + DebugName() + ": it has no controller");
        return -1;
    }
    int i = controller->FindParameter(name);
    if (i < 0) log::Warning(std::string(op) + " on " + DebugName() + ": parameter \"" + std::string(name) + "\" does not exist");
    return i;
}

namespace {
const char* ParamTypeName(AnimParamType t) {
    switch (t) {
        case AnimParamType::Int: return "Int";
        case AnimParamType::Float: return "Float";
        case AnimParamType::Bool: return "Bool";
        default: return "Trigger";
    }
}
}  // namespace

// A type mismatch is treated like an unknown name: setters then do nothing and getters return 0 or
// false.
int Animator::TypedParam(std::string_view name, const char* op, AnimParamType want) const {
    int i = Param(name, op);
    if (i >= 0 && controller->parameters[size_t(i)].type != want) {
        log::Warning(std::string(op) + " on " + DebugName() + ": parameter \"" + std::string(name) + "\" is " +
                     ParamTypeName(controller->parameters[size_t(i)].type));
        return -1;
    }
    return i;
}

// All types are kept as float. Whole numbers up to 16777216 are held exactly, and GetInteger
// rounds back to the nearest one.
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = TypedParam(name, "SetInteger", AnimParamType::Int); i >= 0) values_[size_t(i)] = float(value);
}
int Animator::GetInteger(std::string_view name) const {
    int i = TypedParam(name, "GetInteger", AnimParamType::Int);
    return i >= 0 ? int(std::lround(values_[size_t(i)])) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = TypedParam(name, "SetFloat", AnimParamType::Float); i >= 0) values_[size_t(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = TypedParam(name, "GetFloat", AnimParamType::Float);
    return i >= 0 ? values_[size_t(i)] : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = TypedParam(name, "SetBool", AnimParamType::Bool); i >= 0) values_[size_t(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = TypedParam(name, "GetBool", AnimParamType::Bool);
    return i >= 0 && values_[size_t(i)] != 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = TypedParam(name, "SetTrigger", AnimParamType::Trigger); i >= 0) values_[size_t(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = TypedParam(name, "ResetTrigger", AnimParamType::Trigger); i >= 0) values_[size_t(i)] = 0.0f;
}
// Whether a trigger is set and not yet consumed.
bool Animator::IsTriggerSet(std::string_view name) const {
    int i = TypedParam(name, "IsTriggerSet", AnimParamType::Trigger);
    return i >= 0 && values_[size_t(i)] != 0.0f;
}

// Asks the controller directly instead of going through Param, so testing for a parameter writes
// nothing to the log.
bool Animator::HasParameter(std::string_view name) const { return EnsureBound() && controller->FindParameter(name) >= 0; }

// Only the run data changes here; the pose is written at the next Evaluate. An unknown state, or a
// layer number the controller does not have, is logged and leaves everything as it was.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!EnsureBound()) {
        log::Warning("Play \"" + std::string(stateName) + "\" on " + DebugName() + ": it has no controller");
        return;
    }
    int found = -1, foundLayer = -1;
    for (size_t l = 0; l < controller->layers.size(); ++l) {
        if (layer >= 0 && int(l) != layer) continue;
        found = controller->layers[l].FindState(stateName);
        if (found >= 0) { foundLayer = int(l); break; }
    }
    if (found < 0) {
        log::Warning("Play on " + DebugName() + ": no state \"" + std::string(stateName) + "\"" +
                     (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    LayerRun& run = layers_[size_t(foundLayer)];
    const AnimState& state = controller->layers[size_t(foundLayer)].states[size_t(found)];
    // This is kKeepTime. When the state already plays, returning here leaves its time and its
    // entered flag alone, so calling Play every frame does not restart it.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (run.state == found) return;
        normalizedTime = 0.0f;
    }
    run.state = found;
    // Normalized time becomes seconds: 0.5 in a state of 2 s starts at 1.0. Negative values start
    // at 0.
    run.time = double(std::max(0.0f, normalizedTime)) * state.length();
    run.entered = true;
}

int Animator::layerCount() const { return EnsureBound() ? int(layers_.size()) : 0; }

std::string Animator::currentStateName(int layer) const {
    if (!EnsureBound() || layer < 0 || size_t(layer) >= layers_.size()) return {};
    return controller->layers[size_t(layer)].states[size_t(layers_[size_t(layer)].state)].name;
}

// Counts cycles, not a fraction: 3 s into a 2 s clip gives 1.5, whether it loops or not. A state
// of length 0 counts as finished, the same rule Evaluate uses.
float Animator::normalizedTime(int layer) const {
    if (!EnsureBound() || layer < 0 || size_t(layer) >= layers_.size()) return 0.0f;
    const LayerRun& run = layers_[size_t(layer)];
    float len = controller->layers[size_t(layer)].states[size_t(run.state)].length();
    return len > 0.0f ? float(run.time / len) : 1.0f;
}

bool Animator::IsInState(std::string_view stateName, int layer) const { return currentStateName(layer) == stateName; }

std::vector<std::shared_ptr<AnimationClip>> Animator::clips() const {
    if (!controller) return {};
    return controller->clips();
}

// All conditions must hold, and an empty list holds, which is what a transition with only an exit
// time needs. Indexes values_ directly, so the animator must be bound.
bool Animator::ConditionsHold(const std::vector<AnimCondition>& conditions) const {
    for (const AnimCondition& c : conditions) {
        float v = values_[size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            // Integers are stored as floats, so both sides are rounded before comparing; a
            // threshold of 2.4 matches the value 2.
            case AnimConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
            case AnimConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
            case AnimConditionMode::Greater: ok = v > c.threshold; break;
            case AnimConditionMode::Less: ok = v < c.threshold; break;
            case AnimConditionMode::If: ok = v != 0.0f; break;
            case AnimConditionMode::IfNot: ok = v == 0.0f; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Transitions from "Any" (from < 0) go before the state's own, wherever they stand in the list;
// within each group the first ready one wins. The result points into the layer, so the controller
// must stay alive while it is used.
const AnimTransition* Animator::Choose(const AnimLayer& layer, int state, double norm) const {
    auto ready = [&](const AnimTransition& t) {
        // The small tolerance covers rounding in the summed time, so a state at 0.9999995 can
        // already leave at exit time 1. Time keeps counting past 1, so once reached an exit time
        // stays reached in later cycles too.
        return (!t.hasExitTime || norm + 1e-6 >= t.exitTime) && ConditionsHold(t.conditions);
    };
    // An "Any" transition into the current state is skipped unless it allows that, otherwise it
    // would restart the state for as long as its conditions hold.
    for (const AnimTransition& t : layer.transitions)
        if (t.from < 0 && (t.to != state || t.canTransitionToSelf) && ready(t)) return &t;
    for (const AnimTransition& t : layer.transitions)
        if (t.from == state && ready(t)) return &t;
    return nullptr;
}

void Animator::OnFrame(float dt) { Evaluate(dt); }

void Animator::Evaluate(float dt) {
    if (!EnsureBound()) return;
    // Hold the controller: an event listener may swap it while we run.
    std::shared_ptr<AnimatorController> c = controller;
    for (size_t li = 0; li < c->layers.size() && li < layers_.size(); ++li) {
        const AnimLayer& layer = c->layers[li];
        LayerRun& run = layers_[li];
        const AnimState* state = &layer.states[size_t(run.state)];
        double before = run.time;
        // The flag is taken and cleared at once, so an event lying exactly on the start time is
        // included in a single step only.
        bool inclusive = run.entered;
        run.entered = false;
        const double step = double(dt) * double(speed) * double(state->speed);
        // A speed set to infinity from code would make the time no number for good.
        if (std::isfinite(step)) run.time += step;
        // A negative speed plays backwards and stops at the start.
        if (run.time < 0.0) run.time = 0.0;
        double len = state->length();
        double norm = len > 0.0 ? run.time / len : 1.0;
        if (const AnimTransition* t = Choose(layer, run.state, norm)) {
            // Triggers are cleared before the events go out, so a listener that sets one again is
            // not undone. Since layers share values_, a trigger used up here is no longer set for
            // the layers after this one.
            for (const AnimCondition& cond : t->conditions)
                if (c->parameters[size_t(cond.parameter)].type == AnimParamType::Trigger)
                    values_[size_t(cond.parameter)] = 0.0f;
            // Reports what the old state passed in this step before it is left.
            FireEvents(*state, before, run.time, inclusive);
            run.state = t->to;
            // Time left over from the step is dropped; the new state starts exactly at 0 and its
            // first pose is applied in this same step.
            run.time = 0.0;
            run.entered = true;
            state = &layer.states[size_t(run.state)];
            before = 0.0;
            inclusive = true;
        }
        Apply(*state, run.time);
        // Right after a transition entered is set and the time is 0, so nothing fires yet; the
        // next step includes its start and reports events at time 0 then, once.
        if (!run.entered || run.time > 0.0) FireEvents(*state, before, run.time, inclusive);
        if (controller != c) return;  // a listener changed the controller: the new one starts afresh
    }
}

// Reports events in (from, to], or [from, to] when inclusive. One step's end is the next one's
// start, so leaving out the start keeps an event on the border from firing twice. Time running
// backwards fires nothing.
void Animator::FireEvents(const AnimState& state, double from, double to, bool inclusive) {
    if (!state.clip || state.clip->events.empty() || to < from) return;
    const double len = state.clip->length;
    auto fires = [&](double t) { return (inclusive ? t >= from : t > from) && t <= to; };
    // Names are copied first and reported at the end, because a listener may replace the
    // controller that owns the clip.
    std::vector<std::string> names;
    if (!state.loop || len <= 0.0) {
        for (const AnimEvent& e : state.clip->events)
            if (fires(e.time)) names.push_back(e.name);
    } else {
        // At most a few cycles per step; a huge step does not flood the listeners.
        double firstCycle = std::floor(from / len), lastCycle = std::min(std::floor(to / len), firstCycle + 4);
        // Time is not wrapped, so event times are shifted by whole cycles. With length 1, a step
        // from 0.9 to 2.1 covers cycles 0 to 2, and an event at 0.5 is tested at 0.5, 1.5 and 2.5;
        // only 1.5 fires.
        for (double k = firstCycle; k <= lastCycle; k += 1.0)
            for (const AnimEvent& e : state.clip->events)
                if (fires(k * len + e.time)) names.push_back(e.name);
    }
    for (const std::string& n : names) eventFired.Invoke(*this, n);
}

// Found objects are cached by path and used again without another search while the reference still
// gives an object. A miss is not cached, so an object added later is picked up, and
// insert().second limits the warning to one per path.
GameObject* Animator::Target(const std::string& path) {
    if (path.empty()) return &gameObject();
    auto it = targets_.find(path);
    if (it != targets_.end())
        if (GameObject* g = it->second.get()) return g;
    Transform* t = transform().Find(path);
    if (!t) {
        if (warnedPaths_.insert(path).second)
            log::Warning(DebugName() + ": the animated object \"" + path + "\" is not below it");
        return nullptr;
    }
    targets_[path] = Ref<GameObject>(&t->gameObject());
    return &t->gameObject();
}

// A state without a clip leaves the pose as it is, and a curve whose object is not found is
// skipped without stopping the others.
void Animator::Apply(const AnimState& state, double time) {
    if (!state.clip) return;
    const AnimationClip& clip = *state.clip;
    double len = clip.length;
    // With length 1, time 2.5 shows 0.5 when looping and 1 when not. A looping time of exactly 1
    // wraps to 0, the first pose.
    double t = len <= 0.0 ? 0.0 : state.loop ? std::fmod(time, len) : std::min(time, len);
    // Keep the clip alive and bindings stable while objects change under us.
    std::shared_ptr<AnimationClip> hold = state.clip;
    for (const AnimCurve& curve : clip.curves) {
        GameObject* g = Target(curve.path);
        if (!g) continue;
        glm::vec4 v = curve.Evaluate(float(t));
        switch (curve.property) {
            case AnimProperty::Position: g->transform().SetLocalPosition(glm::vec3(v)); break;
            case AnimProperty::Rotation: g->transform().SetLocalEulerAngles(glm::vec3(v)); break;
            case AnimProperty::Scale: g->transform().SetLocalScale(glm::vec3(v)); break;
            case AnimProperty::Active:
                // Active keys hold 0 or 1, so 0.5 tells them apart. SetActive is called only on a
                // real change, not on every frame.
                if (g->activeSelf() != (v.x >= 0.5f)) g->SetActive(v.x >= 0.5f);
                break;
            case AnimProperty::Colour: AnimationClip::ApplyColour(*g, Color(v.r, v.g, v.b, v.a)); break;
        }
    }
}

}  // namespace engine
