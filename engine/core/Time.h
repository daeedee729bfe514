// Time: the game clock and frame time (scaled by the time scale), unscaled time, frame count.
//
// A time scale of 0 freezes the game clock, and with it timed calls, step sequences, tweens and
// all per-frame motion; unscaled time keeps running (sound plays on, for example).
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace engine {

class Time {
public:
    double time() const { return time_; }                  // scaled seconds since start
    float deltaTime() const { return float(delta_); }       // scaled seconds of this frame
    double unscaledTime() const { return unscaled_; }
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    float timeScale() const { return scale_; }
    // A scale below 0 is 0; one that is no finite number is refused (std::invalid_argument): it
    // would turn every scaled time after it into NaN.
    void SetTimeScale(float s) {
        if (!std::isfinite(s)) throw std::invalid_argument("the time scale must be a finite number");
        scale_ = s < 0.0f ? 0.0f : s;
    }
    uint64_t frameCount() const { return frames_; }
    // Longest real frame step that advances the clocks; longer stalls are cut to this.
    static constexpr double kMaxStep = 0.1;

    // Called once per frame by the frame loop.
    void Advance(double realDt) {
        if (realDt < 0.0) realDt = 0.0;
        if (realDt > kMaxStep) realDt = kMaxStep;
        unscaledDelta_ = realDt;
        unscaled_ += realDt;
        delta_ = realDt * double(scale_);
        time_ += delta_;
        ++frames_;
    }

private:
    double time_ = 0.0, delta_ = 0.0, unscaled_ = 0.0, unscaledDelta_ = 0.0;
    float scale_ = 1.0f;
    uint64_t frames_ = 0;
};

// Comparing clock readings: a due time counts as reached within this margin, so that a wait of
// 1.5 s at a fixed step of 1/60 s resumes after exactly 90 frames despite rounding.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
