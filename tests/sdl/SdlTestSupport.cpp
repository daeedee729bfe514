#include "SdlTestSupport.h"

#include <cstdlib>

#include "engine/render/RenderDevice.h"

namespace sdl_test {

using engine::Vertex;

void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

std::unique_ptr<engine::SdlBackend> MakeHiddenBackend(int width, int height) {
    UseOffscreenDrivers();
    engine::SdlOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.audio = false;
    return engine::SdlBackend::Create(options);
}

std::shared_ptr<engine::Mesh> MakeBox() {
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 w = glm::cross(n, u);
        auto base = uint32_t(v.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners)
            v.push_back({0.5f * (n + c.x * u + c.y * w), n, (c + 1.0f) * 0.5f});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
    }
    return std::make_shared<engine::Mesh>("TestBox", v, idx);
}

std::shared_ptr<engine::Mesh> MakeSquare() {
    std::vector<Vertex> v = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}}, {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}},
                             {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}},   {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}}};
    return std::make_shared<engine::Mesh>("TestSquare", v, std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
}

std::shared_ptr<engine::Mesh> MakeFloor() {
    std::vector<Vertex> v = {{{-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 0}}, {{0.5f, 0, -0.5f}, {0, 1, 0}, {1, 0}},
                             {{0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1}},   {{-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 1}}};
    return std::make_shared<engine::Mesh>("TestFloor", v, std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
}

glm::ivec4 Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::ivec4(-1);
    const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Picture ReadScreen(engine::RenderDevice& device) {
    Picture p;
    if (!device.ReadScreen(p.rgba, p.width, p.height)) return {};
    return p;
}

std::string OutputPath(const std::string& fileName) { return std::string(STAMPSHOP_BINARY_DIR) + "/" + fileName; }

}  // namespace sdl_test
