// Sound output: stereo float frames at 48000 Hz through SDL's audio queue (SdlAudioDevice), or,
// where there is no sound device (a machine without one, a failed open, sound switched off), a
// silent device that takes the frames and lets its queue drain in real time, so the mixer runs
// the same either way. Opening never fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

inline constexpr int kSdlAudioSampleRate = 48000;

class SdlAudioDevice final : public AudioDevice {
public:
    // The default output device, or null (logged) when SDL cannot open one.
    static std::unique_ptr<SdlAudioDevice> TryOpen();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sampleRate() const override { return kSdlAudioSampleRate; }
    void Submit(const float* interleaved, size_t frames) override;
    size_t queuedFrames() const override;
    const std::string& driverName() const { return driver_; }

private:
    SdlAudioDevice(uint32_t id, std::string driver) : id_(id), driver_(std::move(driver)) {}
    uint32_t id_;
    std::string driver_;
};

class SilentAudioDevice final : public AudioDevice {
public:
    // clock: seconds, steadily rising (default: the steady clock); tests pass their own.
    explicit SilentAudioDevice(int sampleRate = kSdlAudioSampleRate, std::function<double()> clock = {});
    int sampleRate() const override { return rate_; }
    void Submit(const float* interleaved, size_t frames) override;
    size_t queuedFrames() const override;

private:
    void Drain() const;
    int rate_;
    std::function<double()> clock_;
    mutable double queued_ = 0.0;  // frames
    mutable double last_ = 0.0;    // clock at the last drain
};

// The SDL device when enabled and available, else a silent one.
std::unique_ptr<AudioDevice> OpenSdlAudio(bool enabled = true);

}  // namespace engine
