// AnimationClip: keyed values over time for objects below an animator, found by relative path
// ("" is the animator's own object, "Lid/Handle" a descendant; inactive ones included).
//
// Document (".json"):
//   { "kind": "AnimationClip", "name": "Open", "length": 1.0, "loop": false,
//     "curves": [ { "path": "Lid", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]] },
//                 { "path": "Lid", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]] },
//                 { "path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [1, 2]] },
//                 { "path": "Tag", "property": "active", "keys": [[0, false], [0.8, true]] },
//                 { "path": "Body", "property": "color", "keys": [[0, "#FF0000"], [1, [0, 1, 0, 1]]] } ],
//     "events": [ { "time": 0.5, "name": "MoveDownCallBack" } ] }
// Properties: position, rotation (local Euler degrees), scale (local; a number is uniform),
// active, color. Keys are [time, value], linear in between (active steps), held before the first
// and after the last. "length" defaults to the last key's time; "name" to the file's name.
// Colour reaches whatever a colour setter registered for it handles: a renderer's own material
// copy (render module), a picture's or text's colour (UI module).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/Resources.h"
#include "engine/core/Color.h"

namespace engine {

class GameObject;

enum class AnimProperty { Position, Rotation, Scale, Active, Colour };

struct AnimKey {
    float time;
    glm::vec4 value;  // position/rotation/scale: xyz; active: x (0 or 1); colour: rgba
};

struct AnimCurve {
    std::string path;
    AnimProperty property;
    std::vector<AnimKey> keys;  // sorted by time
    glm::vec4 Evaluate(float time) const;
};

struct AnimEvent {
    float time;
    std::string name;
};

class AnimationClip final : public Resource {
public:
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // sorted by time

    // Reads a clip document; throws ResourceError naming the file and what is wrong.
    static std::shared_ptr<AnimationClip> FromText(const std::string& text, const std::string& file);

    // Setters that show an animated colour on an object (a renderer's material, an image); each
    // returns true when it handled the object. Modules register theirs at start-up.
    using ColourSetter = std::function<bool(GameObject&, const Color&)>;
    static void AddColourSetter(ColourSetter setter);
    static bool ApplyColour(GameObject& object, const Color& colour);
};

}  // namespace engine
