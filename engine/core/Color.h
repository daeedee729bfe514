// Color: RGBA, each channel 0..1. Kept apart from the scene graph so that the backend's draw
// list can carry colours without it.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromHex(uint32_t rgba) {  // 0xRRGGBBAA
        return Color(float((rgba >> 24) & 0xFF) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f,
                     float((rgba >> 8) & 0xFF) / 255.0f, float(rgba & 0xFF) / 255.0f);
    }
    bool operator==(const Color&) const = default;
    glm::vec4 vec() const { return {r, g, b, a}; }
};

}  // namespace engine
