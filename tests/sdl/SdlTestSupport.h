// Test support for the SDL backend: offscreen video and dummy sound (chosen before SDL starts,
// so that the tests run on machines without a display or sound card), a hidden backend,
// hand-made meshes and a screen picture with pixel look-ups (y from the bottom, as the screen).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Mesh.h"

namespace sdl_test {

void UseOffscreenDrivers();
// Keeps every library loaded so far in memory to the end of the process. The GL driver keeps
// allocations of its own until it is unloaded; pinned, the leak checker of the sanitizer build
// can name it (its suppression file names the driver only, so our own leaks still fail).
void PinLoadedLibraries();
// A hidden window of this size with a silent sound device; null if SDL cannot make one.
// windowDepth: a window with a depth buffer of its own, where cameras draw straight in.
std::unique_ptr<engine::SdlBackend> MakeHiddenBackend(int width = 540, int height = 960, bool windowDepth = false);

// A unit cube centred on the origin, normals and texture coordinates per face.
std::shared_ptr<engine::Mesh> MakeBox();
// A unit square in the x-y plane facing -z (towards a camera at negative z), uv (0,0) bottom-left.
std::shared_ptr<engine::Mesh> MakeSquare();
// A unit square in the x-z plane facing up.
std::shared_ptr<engine::Mesh> MakeFloor();

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    glm::ivec4 At(int x, int yFromBottom) const;
    bool Empty() const { return width == 0; }
};
Picture ReadScreen(engine::RenderDevice& device);
// Where the test writes its pictures: the build directory.
std::string OutputPath(const std::string& fileName);

}  // namespace sdl_test
