#include "engine/audio/AudioSystem.h"

namespace engine {
AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}
AudioSystem::~AudioSystem() = default;
void AudioSystem::Update(double, AudioDevice*) {}
}  // namespace engine
