// Ray: a half-line from an origin along a direction, as cameras make them and ray casts take them.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
