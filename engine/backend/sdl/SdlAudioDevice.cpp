// SDL audio queue and the silent stand-in.
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <chrono>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// One frame is a left and a right sample.
constexpr size_t kBytesPerFrame = 2 * sizeof(float);

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// On success the returned object holds both the device and one reference to the audio subsystem,
// which its destructor gives back.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning(std::string("Sound: no audio system (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSdlAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // At 48000 Hz this is about 21 ms of sound per device buffer.
    want.samples = 1024;
    want.callback = nullptr;  // queue mode: the mixer pushes with SDL_QueueAudio
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        log::Warning(std::string("Sound: the audio device does not open (") + SDL_GetError() + "); playing silently");
        // No object exists yet whose destructor would balance the init above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(id, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    std::string name = driver ? driver : "unknown";
    log::Info("Sound: " + name + " output, 48000 Hz stereo");
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id, name));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Submit(const float* interleaved, size_t frames) {
    if (!interleaved || frames == 0) return;
    if (SDL_QueueAudio(id_, interleaved, Uint32(frames * kBytesPerFrame)) != 0)
        log::Warning(std::string("Sound: frames were not queued: ") + SDL_GetError());
}

size_t SdlAudioDevice::queuedFrames() const { return SDL_GetQueuedAudioSize(id_) / kBytesPerFrame; }

SilentAudioDevice::SilentAudioDevice(int sampleRate, std::function<double()> clock)
    : rate_(sampleRate), clock_(clock ? std::move(clock) : std::function<double()>(SteadySeconds)) {
    // Starting from the present keeps the first drain from counting all the time since the clock's
    // zero.
    last_ = clock_();
}

// Takes off the frames that would have played since the last call: 4800 queued at 48000 Hz are
// 2400 after 0.05 s. A clock that steps back removes nothing, and the queue stops at 0. It is
// const, with mutable fields, because queuedFrames calls it.
void SilentAudioDevice::Drain() const {
    double now = clock_();
    queued_ = std::max(0.0, queued_ - std::max(0.0, now - last_) * rate_);
    last_ = now;
}

void SilentAudioDevice::Submit(const float* interleaved, size_t frames) {
    if (!interleaved || frames == 0) return;
    // Draining first charges the elapsed time to the old frames only, not to those about to be
    // added.
    Drain();
    queued_ += double(frames);
}

size_t SilentAudioDevice::queuedFrames() const {
    Drain();
    return size_t(queued_ + 0.5);
}

std::unique_ptr<AudioDevice> OpenSdlAudio(bool enabled) {
    if (enabled)
        if (auto device = SdlAudioDevice::TryOpen()) return device;
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace engine
