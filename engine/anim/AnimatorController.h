// AnimatorController: the state machine an Animator runs: parameters, layers of named states
// with clips, and transitions with conditions on the parameters.
//
// Document (".json"):
//   { "kind": "AnimatorController",
//     "parameters": [ { "name": "State", "type": "Int", "default": 0 },
//                     { "name": "zhong", "type": "Trigger" } ],          (Int, Float, Bool, Trigger)
//     "layers": [ { "name": "Base Layer", "defaultState": "Rest",
//       "states": [ { "name": "Rest", "clip": "Animations/Box/Rest", "speed": 1, "loop": true },
//                   { "name": "Open", "clip": { "kind": "AnimationClip", "curves": [ ... ] } } ],
//       "transitions": [
//         { "from": "Rest", "to": "Open", "conditions": [ { "parameter": "State", "mode": "Equals", "threshold": 1 } ] },
//         { "from": "Any", "to": "Hit", "conditions": [ { "parameter": "zhong", "mode": "If" } ] },
//         { "from": "Hit", "to": "Rest", "exitTime": 1.0 } ] } ] }
// A single layer may be written without "layers" (its keys at the top). Modes: Equals, NotEqual,
// Greater, Less (Int, Float; Equals/NotEqual Int only), If, IfNot (Bool, Trigger). A transition
// fires when all its conditions hold and, with "exitTime", the state's normalized time has reached
// it; it needs conditions or an exit time. "Any" transitions are tried first, then the current
// state's, in document order; "Any" does not re-enter the current state unless
// "canTransitionToSelf" is true. The first state is the default when none is named. A state's
// "loop" defaults to its clip's; a state without a clip lasts one second and animates nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {

class AnimationClip;

enum class AnimParamType { Int, Float, Bool, Trigger };
enum class AnimConditionMode { Equals, NotEqual, Greater, Less, If, IfNot };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Int;
    float defaultValue = 0.0f;  // ints and bools as numbers
};

struct AnimCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0.0f;
};

struct AnimTransition {
    int from = -1;  // state index; -1: any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;  // normalized
    bool canTransitionToSelf = false;
};

struct AnimState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be absent
    float speed = 1.0f;
    bool loop = false;
    float length() const;  // seconds of one cycle (1 without a clip)
};

struct AnimLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int FindState(std::string_view name) const;  // -1 when absent
};

class AnimatorController final : public Resource {
public:
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;

    int FindParameter(std::string_view name) const;  // -1 when absent
    // The controller's clips in order of first use (layers, then states), each once.
    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return clips_; }

    // Reads a controller document; clips named by path load through resources. Throws
    // ResourceError naming the file and what is wrong.
    static std::shared_ptr<AnimatorController> FromText(const std::string& text, const std::string& file,
                                                        Resources& resources);
    void CollectClips();

private:
    std::vector<std::shared_ptr<AnimationClip>> clips_;
};

}  // namespace engine
