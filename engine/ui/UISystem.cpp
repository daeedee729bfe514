#include "engine/ui/UISystem.h"

namespace engine {
UISystem::UISystem(Engine& engine) : engine_(engine) {}
UISystem::~UISystem() = default;
void UISystem::ProcessInput() {}
void UISystem::Layout() {}
void UISystem::AppendCanvasItems(const Camera&, CameraPass&) {}
}  // namespace engine
