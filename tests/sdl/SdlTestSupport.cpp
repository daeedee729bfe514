/*
 * Runs the SDL backend without a display and reads back what it drew. MakeHiddenBackend selects
 * the drivers before it creates the backend. ReadScreen fills a Picture from the device, and At
 * looks up single pixels in it.
 */
#include "SdlTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include <dlfcn.h>
#include <link.h>

#include "engine/render/RenderDevice.h"

namespace sdl_test {

using engine::Vertex;

void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Skips the main program, whose name is empty, and the vDSO, which has no path.
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // a reference never dropped
            return 0;
        },
        nullptr);
}

std::unique_ptr<engine::SdlBackend> MakeHiddenBackend(int width, int height, bool windowDepth) {
    UseOffscreenDrivers();
    engine::SdlOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.audio = false;
    options.windowDepth = windowDepth;
    auto backend = engine::SdlBackend::Create(options);
    // Pinned after Create, so that libraries loaded while the backend starts are included.
    PinLoadedLibraries();
    return backend;
}

// The engine's own shapes: wound counter-clockwise seen from outside, as the device expects of
// the opaque meshes it draws with back faces culled.
std::shared_ptr<engine::Mesh> MakeBox() { return engine::Mesh::Builtin("Box"); }
std::shared_ptr<engine::Mesh> MakeSquare() { return engine::Mesh::Builtin("Quad"); }
std::shared_ptr<engine::Mesh> MakeFloor() { return engine::Mesh::Builtin("Plane"); }

glm::ivec4 Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::ivec4(-1);
    // In a 4 by 3 picture At(1, 0) reads row 2: offset (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Picture ReadScreen(engine::RenderDevice& device) {
    Picture p;
    // After a failed read Empty() is true, whatever the call left in p.
    if (!device.ReadScreen(p.rgba, p.width, p.height)) return {};
    return p;
}

std::string OutputPath(const std::string& fileName) {
    return (std::filesystem::path(STAMPSHOP_BINARY_DIR) / fileName).string();
}

}  // namespace sdl_test
