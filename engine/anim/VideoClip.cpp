/*
 * Builds a clip from a JSON document and answers which picture belongs to a given time. FromText
 * checks each field before using it, and the code after each check relies on Fail not returning.
 * The pictures are either loaded through the resources or replaced by one texture filled with a
 * single colour, so the list a finished clip carries is not empty, which FrameAt depends on.
 */
#include "engine/anim/VideoClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimDocuments.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/resources/JsonDocument.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

using nlohmann::json;
using anim_detail::Fail;

// Counts frames of the film, not entries in the picture list: 4 s at 30 gives 120. A very short
// clip still counts one: 0.01 s at 30 rounds to 0 and is raised to 1.
uint64_t VideoClip::frameCount() const {
    return std::max<uint64_t>(1, uint64_t(std::llround(std::max(0.0, duration) * frameRate)));
}

// Gives every picture an equal share of the duration. With 2 pictures over 4 s, 1.9 s gives index
// 0 and 2.0 s gives index 1. The reference points into the list, so it lasts only as long as the
// list is left unchanged.
const std::shared_ptr<Texture>& VideoClip::FrameAt(double seconds) const {
    if (frames.size() == 1 || duration <= 0.0) return frames.front();
    double u = std::clamp(seconds / duration, 0.0, 1.0);
    // At the very end u is 1 and the product equals the list size, so the minimum brings it back
    // to the last picture.
    size_t i = std::min(frames.size() - 1, size_t(u * double(frames.size())));
    return frames[i];
}

namespace {
Color ReadColour(const json& j, const std::string& file) {
    const char* form = "\"color\" must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            Fail(file, form);
        // The checks above leave exactly 6 or 8 hex digits, so the conversion cannot throw and
        // fits 32 bits. Six digits move up a byte to make room for full alpha: #101018 becomes
        // 0x101018FF.
        uint32_t x = uint32_t(std::stoul(s.substr(1), nullptr, 16));
        return Color::FromHex(s.size() == 7 ? (x << 8) | 0xFF : x);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(file, form);
    // Alpha stays 1 when the list has only three numbers. Values outside 0 to 1 pass here and are
    // clamped when the pixels are written.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) Fail(file, form);
        c[i] = j[i].get<float>();
    }
    return Color(c[0], c[1], c[2], c[3]);
}

// Only an absent key takes the fallback; a null or a fraction such as 16.5 is an error.
int Size(const json& j, const char* key, int fallback, const std::string& file) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 4096)
        Fail(file, std::string("\"") + key + "\" must be a whole number from 1 to 4096");
    return it->get<int>();
}
}  // namespace

std::shared_ptr<VideoClip> VideoClip::FromText(const std::string& text, const std::string& file, Resources& resources) {
    json j = ParseJsonDocument(text, file);
    anim_detail::CheckKind(j, "VideoClip", file);
    auto clip = std::make_shared<VideoClip>();
    auto d = j.find("duration");
    if (d == j.end() || !d->is_number() || !(d->get<double>() > 0.0)) Fail(file, "\"duration\" must be a number of seconds above 0");
    clip->duration = d->get<double>();
    if (auto r = j.find("frameRate"); r != j.end()) {
        if (!r->is_number() || !(r->get<double>() > 0.0) || r->get<double>() > 240.0)
            Fail(file, "\"frameRate\" must be a number above 0 and at most 240");
        clip->frameRate = r->get<double>();
    }
    if (auto fs = j.find("frames"); fs != j.end()) {
        if (!fs->is_array() || fs->empty()) Fail(file, "\"frames\" must be a non-empty list of picture paths");
        for (const json& f : *fs) {
            if (!f.is_string()) Fail(file, "\"frames\" must hold picture paths");
            auto tex = resources.Load<Texture>(f.get<std::string>());
            if (!tex) Fail(file, "there is no picture \"" + f.get<std::string>() + "\"");
            clip->frames.push_back(std::move(tex));
        }
    } else {
        Color c = j.contains("color") ? ReadColour(j["color"], file) : Color(0, 0, 0, 1);
        int w = Size(j, "width", 16, file), h = Size(j, "height", 16, file);
        // Clamps before scaling so that the result fits a byte; 0.5 becomes 128.
        auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = byte(c.r);
            px[i + 1] = byte(c.g);
            px[i + 2] = byte(c.b);
            px[i + 3] = byte(c.a);
        }
        clip->frames.push_back(std::make_shared<Texture>(w, h, std::move(px)));
    }
    // A null sound counts as no sound.
    if (auto s = j.find("sound"); s != j.end() && !s->is_null()) {
        if (!s->is_string()) Fail(file, "\"sound\" must be a sound path");
        clip->sound = resources.Load<AudioClip>(s->get<std::string>());
        if (!clip->sound) Fail(file, "there is no sound \"" + s->get<std::string>() + "\"");
    }
    return clip;
}

}  // namespace engine
