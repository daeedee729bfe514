// AudioClip: a sound kept in memory as 16-bit frames (read as -1..1), mono or stereo, at its own
// rate: half the memory of float samples, and the game's sounds are 16-bit or less.
//
// Loaded from ".wav" files: PCM of 8, 16, 24 or 32-bit integers or 32-bit floats, one or two
// channels, any sample rate (the extensible header form included). A damaged or unsupported file
// raises ResourceError naming the file and what is wrong. Clips can also be made in code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {

class AudioClip final : public Resource {
public:
    // samples: interleaved, channels (1 or 2) values per frame.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }     // frames per second
    size_t frames() const { return frames_; }        // samples per channel
    double length() const { return frequency_ > 0 ? double(frames_) / frequency_ : 0.0; }  // seconds
    // Every sample as -1..1 (a copy: the clip keeps 16 bits each).
    std::vector<float> samples() const;
    // One channel of one frame; a mono clip answers the same for both channels.
    float Sample(size_t frame, int channel) const {
        return float(samples_[frame * size_t(channels_) + size_t(channels_ == 2 ? channel : 0)]) * kStep;
    }
    static constexpr float kStep = 1.0f / 32767.0f;  // the value of one step of a sample
    // Largest absolute sample value, and the root mean square over all samples.
    float Peak() const;
    float Rms() const;

    // Decodes the bytes of a WAV file; `file` names it in errors.
    static std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, const std::string& file);
    static std::shared_ptr<AudioClip> LoadWav(const std::string& file);

private:
    std::string name_;
    int channels_;
    int frequency_;
    size_t frames_;
    std::vector<int16_t> samples_;
};

}  // namespace engine
