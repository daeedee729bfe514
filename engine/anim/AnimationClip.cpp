/*
 * Turns JSON clip documents into sorted keyframe curves and events, and computes a curve's value
 * at a given time. Text goes through ParseJsonDocument to ClipFromJson, which checks curves and
 * events as it reads them and throws a ResourceError saying where the trouble is, so a caller
 * never gets a half-read clip. Every property shares one vec4 form, filled by ReadValue and
 * unpacked by whoever plays the clip. Colours are shown through one list of setters shared by all
 * clips, which has to be filled by AddColourSetter before ApplyColour can have an effect.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/anim/AnimDocuments.h"
#include "engine/resources/JsonDocument.h"

namespace engine {

using nlohmann::json;

// Relies on the keys being sorted by time, as ClipFromJson leaves them. Between two keys the blend
// is linear: with value 0 at 1 s and 10 at 3 s, time 1.5 gives u = 0.25 and the value 2.5.
glm::vec4 AnimCurve::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    // Written so that a time that is no number (NaN) holds the first key instead of reaching the
    // search below, which would find no key after it.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave only times strictly between the first and the last key, so this is
    // neither begin() nor end() and both neighbours exist. Keys with equal times are passed
    // together, which makes the curve jump to the later one in the list.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    if (property == AnimProperty::Active) return a.value;  // on/off steps, no blending
    float span = b.time - a.time;
    float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * u;
}

namespace {

// A static inside the function is built on first use, so a setter can be registered even while
// other globals are still being constructed.
std::vector<AnimationClip::ColourSetter>& ColourSetters() {
    static std::vector<AnimationClip::ColourSetter> setters;
    return setters;
}

AnimProperty ReadProperty(const json& j, const std::string& where) {
    if (!j.is_string()) anim_detail::Fail(where, "\"property\" must be a text");
    const std::string p = j.get<std::string>();
    if (p == "position") return AnimProperty::Position;
    if (p == "rotation") return AnimProperty::Rotation;
    if (p == "scale") return AnimProperty::Scale;
    if (p == "active") return AnimProperty::Active;
    if (p == "color" || p == "colour") return AnimProperty::Colour;
    anim_detail::Fail(where, "unknown property \"" + p + "\" (position, rotation, scale, active, color)");
}

// The property decides which JSON forms are accepted, so it has to be read before the keys.
// Components are checked for type but not for range.
glm::vec4 ReadValue(const json& v, AnimProperty property, const std::string& where) {
    switch (property) {
        case AnimProperty::Active:
            if (!v.is_boolean()) anim_detail::Fail(where, "an active key needs true or false");
            return glm::vec4(v.get<bool>() ? 1.0f : 0.0f);
        case AnimProperty::Colour: {
            if (v.is_string()) {
                std::string s = v.get<std::string>();
                // The sizes count the '#'. Checking the digits here means stoul below gets exactly
                // six or eight hex digits, so it cannot throw and the result fits in 32 bits.
                if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                    anim_detail::Fail(where, "a colour key needs \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
                uint32_t x = uint32_t(std::stoul(s.substr(1), nullptr, 16));
                // Six digits carry no alpha, so an opaque one is appended: "#FF8000" is read as
                // 0xFF8000 and becomes 0xFF8000FF.
                if (s.size() == 7) x = (x << 8) | 0xFF;
                Color c = Color::FromHex(x);
                return c.vec();
            }
            if (!v.is_array() || (v.size() != 3 && v.size() != 4))
                anim_detail::Fail(where, "a colour key needs \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
            // Starting from 1 gives a three-component colour full alpha.
            glm::vec4 c(1.0f);
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) anim_detail::Fail(where, "colour components must be numbers");
                c[int(i)] = v[i].get<float>();
            }
            return c;
        }
        default: {
            // One number means the same scale on every axis: 2 gives the same result as [2, 2, 2].
            if (property == AnimProperty::Scale && v.is_number()) return glm::vec4(v.get<float>());
            if (!v.is_array() || v.size() != 3) anim_detail::Fail(where, "a key value must be [x, y, z]");
            glm::vec4 out(0.0f);
            for (size_t i = 0; i < 3; ++i) {
                if (!v[i].is_number()) anim_detail::Fail(where, "a key value must be [x, y, z] of numbers");
                out[int(i)] = v[i].get<float>();
            }
            return out;
        }
    }
}

}  // namespace

namespace anim_detail {

void Fail(const std::string& where, const std::string& what) { throw ResourceError(where + ": " + what); }

// A document without "kind" passes, which lets a clip written inline in a controller leave it out.
// A wrong kind is refused, so a controller file cannot be loaded as a clip.
void CheckKind(const json& j, const char* kind, const std::string& where) {
    if (!j.is_object()) Fail(where, std::string("expected an object (an ") + kind + " document), found " + JsonKindName(j));
    auto it = j.find("kind");
    if (it == j.end()) return;
    if (!it->is_string() || it->get<std::string>() != kind)
        Fail(where, std::string("expected \"kind\": \"") + kind + "\", found " + it->dump());
}

// Used both for whole clip files and for clips written inside a controller's state; where is the
// prefix of the error texts, and defaultName applies when the document has no "name".
std::shared_ptr<AnimationClip> ClipFromJson(const json& j, const std::string& where, const std::string& defaultName) {
    CheckKind(j, "AnimationClip", where);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", defaultName);
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) Fail(where, "\"loop\" must be true or false");
        clip->loop = it->get<bool>();
    }
    float lastKey = 0.0f;
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) Fail(where, "\"curves\" must be a list");
        for (size_t c = 0; c < it->size(); ++c) {
            const json& cj = (*it)[c];
            std::string here = where + ": curve " + std::to_string(c);
            if (!cj.is_object()) Fail(here, "must be an object");
            AnimCurve curve;
            auto path = cj.find("path");
            if (path != cj.end() && !path->is_string()) Fail(here, "\"path\" must be a text");
            curve.path = path != cj.end() ? path->get<std::string>() : "";
            auto prop = cj.find("property");
            if (prop == cj.end()) Fail(here, "has no \"property\"");
            curve.property = ReadProperty(*prop, here);
            auto keys = cj.find("keys");
            if (keys == cj.end() || !keys->is_array() || keys->empty()) Fail(here, "needs a non-empty list of \"keys\"");
            for (size_t k = 0; k < keys->size(); ++k) {
                const json& kj = (*keys)[k];
                std::string kw = here + ": key " + std::to_string(k);
                if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) Fail(kw, "a key is [time, value]");
                float t = kj[0].get<float>();
                // The finite check also catches a number too large for a float, which turns into
                // infinity when narrowed.
                if (!std::isfinite(t) || t < 0.0f) Fail(kw, "a key's time must be 0 or more");
                curve.keys.push_back(AnimKey{t, ReadValue(kj[1], curve.property, kw)});
            }
            // Evaluate searches by time, so the order in the document must not matter. A stable
            // sort keeps keys with equal times in document order, which decides the value after a
            // jump.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
            // Has to come before the move below, which takes the keys away. The list was checked
            // to be non-empty, so back() is valid.
            lastKey = std::max(lastKey, curve.keys.back().time);
            clip->curves.push_back(std::move(curve));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) Fail(where, "\"events\" must be a list");
        for (const json& ej : *it) {
            if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() || !ej.contains("name") ||
                !ej["name"].is_string())
                Fail(where, "an event is {\"time\": seconds, \"name\": text}");
            clip->events.push_back(AnimEvent{ej["time"].get<float>(), ej["name"].get<std::string>()});
        }
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // Only curve keys set the default length; events do not extend it. A clip with events but
    // neither curves nor "length" ends up with length 0.
    clip->length = lastKey;
    if (auto it = j.find("length"); it != j.end()) {
        if (!it->is_number() || it->get<float>() < 0.0f) Fail(where, "\"length\" must be a number of seconds, 0 or more");
        clip->length = it->get<float>();
    }
    return clip;
}

}  // namespace anim_detail

// The default name is the file name without folder and extension: "anims/Open.json" gives "Open".
std::shared_ptr<AnimationClip> AnimationClip::FromText(const std::string& text, const std::string& file) {
    json j = ParseJsonDocument(text, file);
    return anim_detail::ClipFromJson(j, file, std::filesystem::path(file).stem().string());
}

void AnimationClip::AddColourSetter(ColourSetter setter) { ColourSetters().push_back(std::move(setter)); }

// Setters are asked in the order they were added and the first that returns true ends the search,
// so one object is coloured by one setter at most. False means that none took it.
bool AnimationClip::ApplyColour(GameObject& object, const Color& colour) {
    for (auto& s : ColourSetters())
        if (s(object, colour)) return true;
    return false;
}

}  // namespace engine
