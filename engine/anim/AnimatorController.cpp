/*
 * Reads an animator controller document into parameters and layers of states and transitions, and
 * answers lookups by name. FromText reads the parameters first, then each layer through ReadLayer,
 * because conditions refer to parameters and transitions to states. Names are turned into indices
 * while reading, so the animator can index its lists directly, and the order of parameters and
 * states must not change afterwards. Wrong input ends in Fail, which throws with the place in the
 * document. CollectClips runs last, over the finished layers.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimDocuments.h"
#include "engine/anim/AnimationClip.h"
#include "engine/resources/JsonDocument.h"

namespace engine {

using nlohmann::json;
using anim_detail::Fail;

// A state without a clip counts as 1 s long, so it still makes progress and its exit times are
// plain seconds: exitTime 0.5 is reached after half a second at speed 1.
float AnimState::length() const { return clip ? clip->length : 1.0f; }

// The match is exact, including case. Returns -1 when there is none, which ReadLayer uses to
// detect both duplicate and unknown names.
int AnimLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return int(i);
    return -1;
}

// Lists clips in order of first use. Clips are compared by pointer, so one shared by several
// states appears once, while two inline clips with equal content stay separate. It must be called
// again if the states' clips change.
void AnimatorController::CollectClips() {
    clips_.clear();
    for (auto& layer : layers)
        for (auto& state : layer.states)
            if (state.clip && std::find(clips_.begin(), clips_.end(), state.clip) == clips_.end())
                clips_.push_back(state.clip);
}

namespace {

// An optional key that is absent gives an empty text, but one that is present with another type
// fails even when optional.
std::string Text(const json& j, const char* key, const std::string& where, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) Fail(where, std::string("has no \"") + key + "\"");
        return {};
    }
    if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// Booleans are accepted as 1 and 0 so that a Bool parameter can be written with "default": true.
float Number(const json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>() ? 1.0f : 0.0f;
    // The type is tested first, because get<float>() throws its own exception on a text or a list.
    if (!it->is_number() || !std::isfinite(it->get<float>()))
        Fail(where, std::string("\"") + key + "\" must be a finite number");
    return it->get<float>();
}

AnimParamType ParamType(const std::string& t, const std::string& where) {
    if (t == "Int") return AnimParamType::Int;
    if (t == "Float") return AnimParamType::Float;
    if (t == "Bool") return AnimParamType::Bool;
    if (t == "Trigger") return AnimParamType::Trigger;
    Fail(where, "unknown parameter type \"" + t + "\" (Int, Float, Bool, Trigger)");
}

AnimConditionMode Mode(const std::string& m, const std::string& where) {
    if (m == "Equals") return AnimConditionMode::Equals;
    if (m == "NotEqual") return AnimConditionMode::NotEqual;
    if (m == "Greater") return AnimConditionMode::Greater;
    if (m == "Less") return AnimConditionMode::Less;
    if (m == "If") return AnimConditionMode::If;
    if (m == "IfNot") return AnimConditionMode::IfNot;
    Fail(where, "unknown condition mode \"" + m + "\" (Equals, NotEqual, Greater, Less, If, IfNot)");
}

// Keeps mode and type consistent before a condition reaches the animator. Equality is limited to
// Int because it is tested on rounded values, where a Float of 1.4 would equal 1.
bool ModeFits(AnimConditionMode m, AnimParamType t) {
    switch (m) {
        case AnimConditionMode::Equals:
        case AnimConditionMode::NotEqual: return t == AnimParamType::Int;
        case AnimConditionMode::Greater:
        case AnimConditionMode::Less: return t == AnimParamType::Int || t == AnimParamType::Float;
        default: return t == AnimParamType::Bool || t == AnimParamType::Trigger;
    }
}

// Reads one layer. The parameters of c must already be filled in, since conditions look them up
// here. States are read before the default state and the transitions, so a transition may name a
// state that comes later in the list.
AnimLayer ReadLayer(const json& lj, const AnimatorController& c, const std::string& where, Resources& resources) {
    AnimLayer layer;
    layer.name = lj.contains("name") ? Text(lj, "name", where, false) : "Base Layer";
    auto states = lj.find("states");
    if (states == lj.end() || !states->is_array() || states->empty()) Fail(where, "needs a non-empty list of \"states\"");
    for (size_t i = 0; i < states->size(); ++i) {
        const json& sj = (*states)[i];
        std::string here = where + ": state " + std::to_string(i);
        if (!sj.is_object()) Fail(here, "must be an object");
        AnimState s;
        s.name = Text(sj, "name", here, true);
        // Once the name is known, errors point to the state by name instead of by number.
        here = where + ": state \"" + s.name + "\"";
        // Transitions and Play find states by name, so a second state with the same name could not
        // be reached.
        if (layer.FindState(s.name) >= 0) Fail(here, "is named twice");
        // A null clip means the same as none. A text is a path loaded through the resources; an
        // object is a clip document written in place, which takes the state's name if it has none
        // of its own.
        if (auto clip = sj.find("clip"); clip != sj.end() && !clip->is_null()) {
            if (clip->is_string()) {
                std::string path = clip->get<std::string>();
                s.clip = resources.Load<AnimationClip>(path);
                if (!s.clip) Fail(here, "there is no animation clip \"" + path + "\"");
            } else if (clip->is_object()) {
                s.clip = anim_detail::ClipFromJson(*clip, here + ": clip", s.name);
            } else {
                Fail(here, "\"clip\" must be a clip path or a clip document");
            }
        }
        s.speed = Number(sj, "speed", 1.0f, here);
        // The clip decides whether the state loops unless the state says so itself. The order
        // matters: "loop" below has to overwrite the clip's setting, so one clip can loop in one
        // state and play once in another.
        s.loop = s.clip ? s.clip->loop : false;
        if (auto loop = sj.find("loop"); loop != sj.end()) {
            if (!loop->is_boolean()) Fail(here, "\"loop\" must be true or false");
            s.loop = loop->get<bool>();
        }
        layer.states.push_back(std::move(s));
    }
    if (lj.contains("defaultState")) {
        std::string d = Text(lj, "defaultState", where, true);
        layer.defaultState = layer.FindState(d);
        if (layer.defaultState < 0) Fail(where, "the default state \"" + d + "\" is not one of its states");
    }
    if (auto ts = lj.find("transitions"); ts != lj.end()) {
        if (!ts->is_array()) Fail(where, "\"transitions\" must be a list");
        for (size_t i = 0; i < ts->size(); ++i) {
            const json& tj = (*ts)[i];
            std::string here = where + ": transition " + std::to_string(i);
            if (!tj.is_object()) Fail(here, "must be an object");
            AnimTransition t;
            std::string from = Text(tj, "from", here, true), to = Text(tj, "to", here, true);
            // "Any" is reserved as a source and becomes -1, the value Animator::Choose looks for.
            // A state that is itself named "Any" can be a target but not a source.
            t.from = from == "Any" ? -1 : layer.FindState(from);
            if (from != "Any" && t.from < 0) Fail(here, "no state \"" + from + "\" to start from");
            t.to = layer.FindState(to);
            if (t.to < 0) Fail(here, "no state \"" + to + "\" to go to");
            // The presence of the key turns the exit time on, so "exitTime": 0 is not the same as
            // leaving it out: it lets the transition go at once when its conditions hold.
            if (tj.contains("exitTime")) {
                t.hasExitTime = true;
                t.exitTime = Number(tj, "exitTime", 0.0f, here);
            }
            if (auto self = tj.find("canTransitionToSelf"); self != tj.end()) {
                if (!self->is_boolean()) Fail(here, "\"canTransitionToSelf\" must be true or false");
                t.canTransitionToSelf = self->get<bool>();
            }
            if (auto cs = tj.find("conditions"); cs != tj.end()) {
                if (!cs->is_array()) Fail(here, "\"conditions\" must be a list");
                for (const json& cj : *cs) {
                    if (!cj.is_object()) Fail(here, "a condition must be an object");
                    AnimCondition cond;
                    std::string name = Text(cj, "parameter", here, true);
                    cond.parameter = c.FindParameter(name);
                    // Must be tested before the index is used for the type check below.
                    if (cond.parameter < 0) Fail(here, "no parameter \"" + name + "\"");
                    cond.mode = Mode(Text(cj, "mode", here, true), here);
                    if (!ModeFits(cond.mode, c.parameters[size_t(cond.parameter)].type))
                        Fail(here, "the condition mode does not suit parameter \"" + name + "\"");
                    // If and IfNot do not use the threshold, so it can be left out; for the other
                    // modes a missing one means 0.
                    cond.threshold = Number(cj, "threshold", 0.0f, here);
                    t.conditions.push_back(cond);
                }
            }
            // Without either it would fire on every frame.
            if (t.conditions.empty() && !t.hasExitTime) Fail(here, "needs conditions or an exit time");
            layer.transitions.push_back(std::move(t));
        }
    }
    return layer;
}

}  // namespace

// Reads the whole controller or throws. The resources are needed only for states that name a clip
// by path.
std::shared_ptr<AnimatorController> AnimatorController::FromText(const std::string& text, const std::string& file,
                                                                 Resources& resources) {
    json j = ParseJsonDocument(text, file);
    anim_detail::CheckKind(j, "AnimatorController", file);
    auto c = std::make_shared<AnimatorController>();
    if (auto ps = j.find("parameters"); ps != j.end()) {
        if (!ps->is_array()) Fail(file, "\"parameters\" must be a list");
        for (size_t i = 0; i < ps->size(); ++i) {
            const json& pj = (*ps)[i];
            std::string here = file + ": parameter " + std::to_string(i);
            if (!pj.is_object()) Fail(here, "must be an object");
            AnimParameter p;
            p.name = Text(pj, "name", here, true);
            // The parameter is not in the list yet, so any match is an earlier one with the same
            // name.
            if (c->FindParameter(p.name) >= 0) Fail(here, "\"" + p.name + "\" is named twice");
            p.type = ParamType(Text(pj, "type", here, true), here);
            p.defaultValue = Number(pj, "default", 0.0f, here);
            // A trigger starts unset whatever the document says; otherwise it would act as if it
            // had been set before the first step.
            if (p.type == AnimParamType::Trigger) p.defaultValue = 0.0f;
            c->parameters.push_back(std::move(p));
        }
    }
    if (auto ls = j.find("layers"); ls != j.end()) {
        // An animator without layers has nothing to play, so an empty list is refused.
        if (!ls->is_array() || ls->empty()) Fail(file, "\"layers\" must be a non-empty list");
        for (size_t i = 0; i < ls->size(); ++i) {
            if (!(*ls)[i].is_object()) Fail(file + ": layer " + std::to_string(i), "must be an object");
            c->layers.push_back(ReadLayer((*ls)[i], *c, file + ": layer " + std::to_string(i), resources));
        }
    } else {
        // Without "layers" the document itself is read as a single layer, with "states" and
        // "transitions" at the top level. Its "name", if given, then becomes the layer's name.
        c->layers.push_back(ReadLayer(j, *c, file, resources));
    }
    c->CollectClips();
    return c;
}

}  // namespace engine
