/*
 * Reads a skeleton from JSON into bones, slots and keyed animations, and works out poses from
 * them. Parse goes through bones, slots and animations in that order, because slots look up bones
 * by name and timelines look up both. Malformed data throws a ResourceError that names the file
 * and place, while a sprite that cannot be loaded is only logged. For playback, SetupPose gives
 * the resting values and SkeletonAnimation::Apply writes the keyed ones over them.
 */
#include "engine/ui/SkeletonData.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/JsonDocument.h"

namespace engine {

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ResourceError(where + ": " + what); }

// Only an absent key gives the fallback; a value of another kind, null included, is an error.
float Number(const json& node, const char* key, float fallback, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_number()) Fail(where, std::string("\"") + key + "\" must be a number, found " + JsonKindName(*it));
    return it->get<float>();
}

glm::vec2 Pair(const json& node, const char* key, glm::vec2 fallback, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    // One number stands for both parts: "scale": 2 reads as (2, 2).
    if (it->is_number()) return glm::vec2(it->get<float>());
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        Fail(where, std::string("\"") + key + "\" must be [x, y]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// An absent optional name comes back empty, which callers treat as not given.
std::string Name(const json& node, const char* key, const std::string& where, bool required) {
    auto it = node.find(key);
    if (it == node.end()) {
        if (required) Fail(where, std::string("\"") + key + "\" is missing");
        return {};
    }
    if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

Color ParseColour(const json& j, const std::string& where) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Checking length and digits first means std::stoul cannot throw, and at most eight digits
        // fit in 32 bits.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            uint32_t v = uint32_t(std::stoul(s.substr(1), nullptr, 16));
            // Six digits get full alpha appended: "#336699" becomes 0x336699FF.
            if (s.size() == 7) v = (v << 8) | 0xFF;
            return Color::FromHex(v);
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // With three numbers the fourth keeps its 1, so the colour is opaque.
        float c[4] = {1, 1, 1, 1};
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) ok = false;
            else c[i] = j[i].get<float>();
        }
        if (ok) return Color(c[0], c[1], c[2], c[3]);
    }
    // Every malformed form falls through to here; Fail does not return, so no value is needed
    // after it.
    Fail(where, "a colour must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
}

const json& Array(const json& node, const char* key, const std::string& where) {
    // Static, because the function returns a reference that must outlive the call.
    static const json empty = json::array();
    auto it = node.find(key);
    if (it == node.end()) return empty;
    if (!it->is_array()) Fail(where, std::string("\"") + key + "\" must be a list");
    return *it;
}

// Reads a key list for any value type: this part checks the shape and time of each key, and the
// read callback builds the key with its value. The place passed on carries the index, as in
// "rotate[2]", so errors point at the exact key.
template <class Key, class Read>
std::vector<Key> ReadKeys(const json& list, const std::string& where, Read read) {
    std::vector<Key> keys;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) Fail(at, "a key must be { \"time\": ..., ... }");
        float time = Number(list[i], "time", 0.0f, at);
        if (time < 0) Fail(at, "\"time\" must not be negative");
        keys.push_back(read(list[i], time, at));
    }
    // Sample needs ascending times. The stable sort keeps keys with equal times in document order,
    // so two keys at one time make a sudden jump from the first value to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

// Value of a track at time t, held at the first key before the start and at the last key after the
// end. The list must not be empty, which the callers check. Keys of 10 at time 1 and 20 at time 3
// give u = 0.25 and 12.5 at time 1.5.
template <class Key, class Lerp>
auto Sample(const std::vector<Key>& keys, float t, Lerp lerp) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than t; the two returns above guarantee that it exists and has a key
    // before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float u = span > 0 ? (t - prev->time) / span : 1.0f;
    return lerp(prev->value, next->value, u);
}

}  // namespace

// The pointer aims into the animations vector, so it holds only until that vector changes.
const SkeletonAnimation* SkeletonData::FindAnimation(const std::string& name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Parse counts on the -1 both to spot repeated names and to reject unknown ones.
int SkeletonData::FindBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

// Bones and slot colours keep the order of the skeleton's own lists, so the indices stored in
// timelines fit the pose directly.
SkeletonPose SkeletonData::SetupPose() const {
    SkeletonPose p;
    p.bones.reserve(bones.size());
    for (const auto& b : bones) p.bones.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    for (const auto& s : slots) p.slotColors.push_back(s.color);
    return p;
}

// Each keyed value is worked out from the setup values, not from what the pose held, so applying
// the same time twice changes nothing. Bones and channels without keys keep what the pose already
// has.
void SkeletonAnimation::Apply(const SkeletonData& data, float time, SkeletonPose& pose) const {
    auto lerpF = [](float a, float b, float u) { return a + (b - a) * u; };
    auto lerpV = [](glm::vec2 a, glm::vec2 b, float u) { return a + (b - a) * u; };
    auto lerpC = [](Color a, Color b, float u) {
        return Color(a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u);
    };
    for (const auto& tl : bones) {
        // Only the pose's size is tested here, so data must be the skeleton that the pose was made
        // from.
        if (tl.bone < 0 || size_t(tl.bone) >= pose.bones.size()) continue;
        const SkeletonBone& setup = data.bones[size_t(tl.bone)];
        auto& local = pose.bones[size_t(tl.bone)];
        // Angles are blended as plain numbers, with no short way round: halfway between keys 350
        // and 10 lies 180.
        if (!tl.rotate.empty()) local.rotation = setup.rotation + Sample(tl.rotate, time, lerpF);
        if (!tl.translate.empty()) {
            glm::vec2 v = Sample(tl.translate, time, lerpV);
            local.x = setup.x + v.x;
            local.y = setup.y + v.y;
        }
        if (!tl.scale.empty()) {
            glm::vec2 v = Sample(tl.scale, time, lerpV);
            // Scale keys multiply the setup scale while rotation and translation add to theirs, so
            // the neutral key is 1 here and 0 there.
            local.scaleX = setup.scaleX * v.x;
            local.scaleY = setup.scaleY * v.y;
        }
    }
    // A colour key replaces the slot's setup colour and is not combined with it.
    for (const auto& tl : slots)
        if (tl.slot >= 0 && size_t(tl.slot) < pose.slotColors.size() && !tl.color.empty())
            pose.slotColors[size_t(tl.slot)] = Sample(tl.color, time, lerpC);
}

// Builds the whole skeleton or throws; the caller never gets a half-read one.
std::shared_ptr<SkeletonData> SkeletonData::Parse(Engine& engine, const std::string& text, const std::string& file) {
    json j = ParseJsonDocument(text, file);
    if (!j.is_object()) Fail(file, "a skeleton must be { \"bones\": [ ... ], \"slots\": [ ... ], \"animations\": { ... } }");
    auto data = std::make_shared<SkeletonData>();

    const json& bones = Array(j, "bones", file);
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string where = file + ": bone " + std::to_string(i);
        const json& b = bones[i];
        if (!b.is_object()) Fail(where, "a bone must be { \"name\": ..., ... }");
        SkeletonBone bone;
        bone.name = Name(b, "name", where, true);
        if (data->FindBone(bone.name) >= 0) Fail(where, "a second bone named \"" + bone.name + "\"");
        std::string parent = Name(b, "parent", where, false);
        if (!parent.empty()) {
            // The bone itself is not in the list yet, so a parent always has a lower index than
            // its child. That rules out loops and lets a single pass in list order meet parents
            // first.
            bone.parent = data->FindBone(parent);
            if (bone.parent < 0) Fail(where, "the parent \"" + parent + "\" is not a bone listed before it");
        }
        bone.x = Number(b, "x", 0, where);
        bone.y = Number(b, "y", 0, where);
        bone.rotation = Number(b, "rotation", 0, where);
        glm::vec2 s = Pair(b, "scale", {1, 1}, where);
        bone.scaleX = s.x;
        bone.scaleY = s.y;
        data->bones.push_back(bone);
    }
    // Guarantees that bone 0 exists, which slots without a named bone are attached to.
    if (data->bones.empty()) data->bones.push_back(SkeletonBone{"root"});

    const json& slots = Array(j, "slots", file);
    for (size_t i = 0; i < slots.size(); ++i) {
        std::string where = file + ": slot " + std::to_string(i);
        const json& s = slots[i];
        if (!s.is_object()) Fail(where, "a slot must be { \"name\": ..., \"bone\": ..., ... }");
        SkeletonSlot slot;
        slot.name = Name(s, "name", where, true);
        std::string bone = Name(s, "bone", where, false);
        slot.bone = bone.empty() ? 0 : data->FindBone(bone);
        if (slot.bone < 0) Fail(where, "there is no bone \"" + bone + "\"");
        slot.spritePath = Name(s, "sprite", where, false);
        slot.offset = Pair(s, "offset", {0, 0}, where);
        slot.rotation = Number(s, "rotation", 0, where);
        if (auto it = s.find("color"); it != s.end()) slot.color = ParseColour(*it, where + ": \"color\"");
        if (!slot.spritePath.empty()) {
            // A missing picture does not stop the load. The slot stays in the list, so later slots
            // keep their indices and animations can still find it by name.
            try {
                slot.sprite = engine.resources().Load<Sprite>(slot.spritePath);
            } catch (const ResourceError& e) {
                log::Error(e.what());
            }
            // Covers a null result as well as a caught error; the latter therefore logs two
            // messages.
            if (!slot.sprite)
                log::Error(file + ": slot \"" + slot.name + "\": there is no sprite \"" + slot.spritePath +
                           "\"; the slot is not drawn");
        }
        // A given size wins over the sprite's own; with neither, the slot is 0 by 0.
        slot.size = Pair(s, "size", slot.sprite ? slot.sprite->size() : glm::vec2(0.0f), where);
        data->slots.push_back(slot);
    }

    if (auto it = j.find("animations"); it != j.end()) {
        if (!it->is_object()) Fail(file, "\"animations\" must be { \"name\": { ... }, ... }");
        // The JSON library keeps object keys sorted, so animations are stored in name order, not
        // in document order.
        for (auto a = it->begin(); a != it->end(); ++a) {
            std::string where = file + ": animation \"" + a.key() + "\"";
            if (!a->is_object()) Fail(where, "an animation must be { \"bones\": { ... }, \"slots\": { ... } }");
            SkeletonAnimation anim;
            anim.name = a.key();
            // Gathers the latest key time over all tracks, which becomes the duration when none is
            // given.
            float last = 0.0f;
            if (auto bt = a->find("bones"); bt != a->end()) {
                if (!bt->is_object()) Fail(where, "\"bones\" must be { \"bone\": { ... } }");
                for (auto b = bt->begin(); b != bt->end(); ++b) {
                    std::string at = where + ": bone \"" + b.key() + "\"";
                    SkeletonAnimation::BoneTimeline tl;
                    tl.bone = data->FindBone(b.key());
                    if (tl.bone < 0) Fail(at, "there is no such bone");
                    if (!b->is_object()) Fail(at, "a bone's timelines must be { \"rotate\": [ ... ], ... }");
                    tl.rotate = ReadKeys<SkeletonAnimation::FloatKey>(Array(*b, "rotate", at), at + ": rotate",
                        [](const json& k, float t, const std::string& w) {
                            return SkeletonAnimation::FloatKey{t, Number(k, "angle", 0, w)};
                        });
                    // Makes a key reader with a chosen default for absent parts, 0 for translate
                    // and 1 for scale. A scale key with only "x": 2 thus reads as (2, 1) and
                    // leaves the height alone.
                    auto vec = [](float fallback) {
                        return [fallback](const json& k, float t, const std::string& w) {
                            return SkeletonAnimation::Vec2Key{t, {Number(k, "x", fallback, w), Number(k, "y", fallback, w)}};
                        };
                    };
                    tl.translate = ReadKeys<SkeletonAnimation::Vec2Key>(Array(*b, "translate", at), at + ": translate", vec(0));
                    tl.scale = ReadKeys<SkeletonAnimation::Vec2Key>(Array(*b, "scale", at), at + ": scale", vec(1));
                    // ReadKeys has sorted the track, so its last key is also its latest.
                    if (!tl.rotate.empty()) last = std::max(last, tl.rotate.back().time);
                    if (!tl.translate.empty()) last = std::max(last, tl.translate.back().time);
                    if (!tl.scale.empty()) last = std::max(last, tl.scale.back().time);
                    anim.bones.push_back(std::move(tl));
                }
            }
            if (auto st = a->find("slots"); st != a->end()) {
                if (!st->is_object()) Fail(where, "\"slots\" must be { \"slot\": { ... } }");
                for (auto s = st->begin(); s != st->end(); ++s) {
                    std::string at = where + ": slot \"" + s.key() + "\"";
                    SkeletonAnimation::SlotTimeline tl;
                    tl.slot = -1;
                    // Slot names, unlike bone names, are not checked for repeats; the loop runs to
                    // the end, so the last slot of that name gets the timeline.
                    for (size_t k = 0; k < data->slots.size(); ++k)
                        if (data->slots[k].name == s.key()) tl.slot = int(k);
                    if (tl.slot < 0) Fail(at, "there is no such slot");
                    if (!s->is_object()) Fail(at, "a slot's timelines must be { \"color\": [ ... ] }");
                    tl.color = ReadKeys<SkeletonAnimation::ColorKey>(Array(*s, "color", at), at + ": color",
                        [](const json& k, float t, const std::string& w) {
                            auto c = k.find("color");
                            return SkeletonAnimation::ColorKey{t, c == k.end() ? Color() : ParseColour(*c, w)};
                        });
                    if (!tl.color.empty()) last = std::max(last, tl.color.back().time);
                    anim.slots.push_back(std::move(tl));
                }
            }
            // A given duration may differ from the last key's time. With the last key at 1.5 and a
            // duration of 2, Sample holds the final values for the remaining 0.5.
            anim.duration = Number(*a, "duration", last, where);
            if (anim.duration < 0) Fail(where, "\"duration\" must not be negative");
            data->animations.push_back(std::move(anim));
        }
    }
    return data;
}

}  // namespace engine
