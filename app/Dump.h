// Dump: the scene tree as JSON, for automation scripts: every object of the loaded scenes with
// its path, active flag and world position, and the open windows in opening order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// The windows the game has open, oldest first (empty before the window manager exists).
using WindowLister = std::function<std::vector<std::string>()>;

std::string DumpSceneJson(engine::Engine& engine, const WindowLister& windows);
bool WriteSceneDump(engine::Engine& engine, const WindowLister& windows, const std::string& file, std::string& error);

}  // namespace app
