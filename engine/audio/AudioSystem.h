// AudioSystem: the playing sounds, mixed for the backend's audio device (a silent device when
// there is none); advances in unscaled time.
#pragma once

namespace engine {

class Engine;
class AudioDevice;

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    void Update(double unscaledDt, AudioDevice* device);

private:
    Engine& engine_;
};

}  // namespace engine
