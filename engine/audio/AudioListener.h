// AudioListener: the ears, on a camera usually. 3D sources fade with their distance to the first
// enabled listener (the one enabled earliest); with no listener every source plays at full volume.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Engine;

class AudioListener final : public Behaviour {
public:
    // The listener the mixer uses now, or null.
    static AudioListener* current();
    static AudioListener* current(Engine& engine);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
