// Vibrator and Vibration: pass vibration requests to the phone's activity (its vibration method
// takes a duration in milliseconds and an amplitude). Off the phone there is no activity: a
// request only logs. The bridge is made on the first request and kept.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class PhoneActivity;
}

namespace Quillon::Core {

class Vibration {
public:
    Vibration();
    void Vibrate(int64_t milliseconds, int32_t amplitude);
    engine::PhoneActivity* activity() const { return m_JavaObject; }

private:
    engine::PhoneActivity* m_JavaObject = nullptr;
};

class Vibrator {
public:
    static void Vibrate(int64_t milliseconds, int32_t amplitude);
    // The bridge, or null before the first request.
    static Vibration* vibration();
};

}  // namespace Quillon::Core
