#include "engine/physics/Physics.h"

namespace engine {
Physics::Physics(Engine& engine) : engine_(engine) {}
Physics::~Physics() = default;
void Physics::Step() {}
}  // namespace engine
