// Random numbers from one seeded source: integers with an exclusive upper bound, floats with
// both ends included. The app seeds it from --seed; tests seed it themselves.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : rng_(seed) {}
    void Seed(uint64_t seed) { rng_.seed(seed); }
    // min <= result < maxExclusive; returns min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(rng_);
    }
    // min <= result <= max.
    float Range(float min, float max) {
        if (max <= min) return min;
        double u = double(rng_() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1] inclusive
        return float(min + (max - min) * u);
    }
    float Value() { return Range(0.0f, 1.0f); }
    uint64_t Next() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

}  // namespace engine
