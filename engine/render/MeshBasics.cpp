// Construction of meshes and their bounds (the built-in shapes live with their generators).
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    if (vertices_.empty()) return;
    glm::vec3 lo = vertices_.front().position, hi = lo;
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.size = hi - lo;
}

}  // namespace engine
