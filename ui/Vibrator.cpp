/*
 * Sends every request through one Vibration, which the first request creates and later ones reuse.
 */
#include "ui/Vibrator.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Quillon::Core {

namespace {
// Kept as class data of the current engine, so the bridge belongs to that engine and not to a
// global variable.
struct Bridge {
    std::unique_ptr<Vibration> vibration;
};
}  // namespace

// The activity is fetched only here, so the bridge keeps using the one it found when it was made.
Vibration::Vibration() : m_JavaObject(engine::Engine::Current().platform().currentActivity()) {}

void Vibration::Vibrate(int64_t milliseconds, int32_t amplitude) {
    if (!m_JavaObject) {
        engine::log::Info("vibration of " + std::to_string(milliseconds) + " ms at " + std::to_string(amplitude) +
                          ": no phone here");
        return;
    }
    m_JavaObject->Vibrate(milliseconds, amplitude);
}

void Vibrator::Vibrate(int64_t milliseconds, int32_t amplitude) {
    auto& slot = engine::Engine::Current().ClassData<Bridge>().vibration;
    if (!slot) slot = std::make_unique<Vibration>();
    slot->Vibrate(milliseconds, amplitude);
}

Vibration* Vibrator::vibration() { return engine::Engine::Current().ClassData<Bridge>().vibration.get(); }

}  // namespace Quillon::Core
