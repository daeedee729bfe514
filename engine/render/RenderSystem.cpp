#include "engine/render/RenderSystem.h"

namespace engine {
RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}
RenderSystem::~RenderSystem() = default;
void RenderSystem::Render(RenderDevice*) {}
}  // namespace engine
