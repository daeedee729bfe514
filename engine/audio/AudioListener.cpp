/*
 * Keeps enabled listeners in the engine's class data in enable order and answers the first as the
 * current one. When that one is disabled the next takes over; with none enabled the answer is
 * null.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct ListenerRegistry {
    std::vector<AudioListener*> live;  // enable order
};
}  // namespace

void AudioListener::OnEnable() { engine().ClassData<ListenerRegistry>().live.push_back(this); }

void AudioListener::OnDisable() {
    auto& v = engine().ClassData<ListenerRegistry>().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

AudioListener* AudioListener::current(Engine& engine) {
    auto& v = engine.ClassData<ListenerRegistry>().live;
    return v.empty() ? nullptr : v.front();
}

AudioListener* AudioListener::current() { return current(Engine::Current()); }

}  // namespace engine
