// Mesh: triangles with positions, normals and texture coordinates, and their bounds. The shapes
// the game's models are built from come ready-made: Mesh::Builtin("Box"), "Cylinder", "Plane",
// "Sphere", "Quad" (unit size, centred on the origin; the plane is 1 x 1 lying in x-z facing +y,
// the quad 1 x 1 in x-y facing -z; cylinder and sphere are 1 across, the cylinder 1 high along y).
// Winding: a triangle seen from its front (the side its normal points to) runs counter-clockwise
// on the screen, so GL's default front face and back-face culling apply as they are. Resource
// paths "Meshes/Box" (and the bare names) give the same shared built-ins; other meshes load from
// files "Meshes/.../X.mesh.json" (RenderLoaders.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/Resources.h"

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 min() const { return center - size * 0.5f; }
    glm::vec3 max() const { return center + size * 0.5f; }
};

class Mesh final : public Resource {
public:
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const Bounds& bounds() const { return bounds_; }

    // A shared built-in shape, or null for an unknown name.
    static std::shared_ptr<Mesh> Builtin(const std::string& name);

    mutable std::shared_ptr<void> deviceData;

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
};

}  // namespace engine
