// VideoClip: a short film as a list of frame pictures (or one plain colour) shown evenly over its
// duration, with an optional sound track.
//
// Document (".json"):
//   { "kind": "VideoClip", "duration": 4.0, "frameRate": 30,
//     "frames": ["Textures/Video/Opening_0", "Textures/Video/Opening_1"],   (or)
//     "color": "#101018", "width": 540, "height": 960,
//     "sound": "Sounds/OpeningTheme" }
// "frameRate" defaults to 30; without "frames" every frame is a texture of "color" (default
// black) of width x height (default 16 x 16). Missing frame pictures or sound are errors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {

class Texture;
class AudioClip;

class VideoClip final : public Resource {
public:
    double duration = 0.0;  // seconds
    double frameRate = 30.0;
    std::vector<std::shared_ptr<Texture>> frames;  // at least one
    std::shared_ptr<AudioClip> sound;              // audio track 0, may be absent

    uint64_t frameCount() const;                   // frames of the film at frameRate
    // The picture shown at a time into the clip.
    const std::shared_ptr<Texture>& FrameAt(double seconds) const;

    static std::shared_ptr<VideoClip> FromText(const std::string& text, const std::string& file, Resources& resources);
};

}  // namespace engine
