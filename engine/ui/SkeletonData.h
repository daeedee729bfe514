// SkeletonData: 2D skeletal art read from a JSON document (resource type SkeletonData, ".json"):
//
//   { "bones": [ {"name": "root"},
//                {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 30, "scale": [1, 1]} ],
//     "slots": [ {"name": "hand", "bone": "arm", "sprite": "Textures/UI/hand", "size": [80, 40],
//                 "offset": [20, 0], "rotation": 0, "color": "#FFFFFFFF"} ],
//     "animations": { "animation": { "duration": 2.0,
//         "bones": { "arm": { "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
//                             "translate": [{"time": 0, "x": 0, "y": 0}],
//                             "scale": [{"time": 0, "x": 1, "y": 1}] } },
//         "slots": { "hand": { "color": [{"time": 0, "color": "#FFFFFF00"}] } } } } }
//
// Bones come parents first. Keys interpolate linearly; rotations add to the bone's, translations
// add, scales multiply. An animation's duration is its last key time unless given. A slot
// without "sprite" draws plain colour; "size" defaults to the sprite's pixel size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/Resources.h"
#include "engine/core/Color.h"

namespace engine {

class Engine;
class Sprite;
class SkeletonData;

struct SkeletonBone {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SkeletonSlot {
    std::string name;
    int bone = 0;
    std::string spritePath;
    std::shared_ptr<Sprite> sprite;  // absent: plain colour, or missing (then not drawn)
    glm::vec2 size{0.0f}, offset{0.0f};
    float rotation = 0;
    Color color;
};

// Per-bone local values and per-slot colours at one moment.
struct SkeletonPose {
    struct Local { float x, y, rotation, scaleX, scaleY; };
    std::vector<Local> bones;
    std::vector<Color> slotColors;
};

struct SkeletonAnimation {
    struct FloatKey { float time, value; };
    struct Vec2Key { float time; glm::vec2 value; };
    struct ColorKey { float time; Color value; };
    struct BoneTimeline {
        int bone = 0;
        std::vector<FloatKey> rotate;
        std::vector<Vec2Key> translate, scale;
    };
    struct SlotTimeline {
        int slot = 0;
        std::vector<ColorKey> color;
    };

    std::string name;
    float duration = 0;  // seconds
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;

    // Sets the animated values at `time` (seconds) on a pose that starts from the setup pose.
    void Apply(const SkeletonData& data, float time, SkeletonPose& pose) const;
};

class SkeletonData final : public Resource {
public:
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;  // in draw order
    std::vector<SkeletonAnimation> animations;

    // The animation of that name, or null.
    const SkeletonAnimation* FindAnimation(const std::string& name) const;
    int FindBone(const std::string& name) const;
    SkeletonPose SetupPose() const;

    // Reads a document; throws ResourceError naming `file` and the fault. Sprites are loaded
    // through `engine`'s resources (a missing one is logged and its slot is not drawn).
    static std::shared_ptr<SkeletonData> Parse(Engine& engine, const std::string& text, const std::string& file);
};

}  // namespace engine
