// AudioDevice: where mixed sound goes (implemented by the SDL backend; none when headless).
#pragma once

#include <cstddef>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int sampleRate() const = 0;  // frames per second; 2 channels, float samples
    // Queues interleaved stereo frames for playback.
    virtual void Submit(const float* interleaved, size_t frames) = 0;
    // Frames queued and not yet played.
    virtual size_t queuedFrames() const = 0;
};

}  // namespace engine
