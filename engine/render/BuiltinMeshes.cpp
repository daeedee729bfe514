// The built-in shapes: generated once, shared by every engine.
#include <cmath>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

struct Builder {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.push_back(Vertex{p, n, uv});
        return uint32_t(vertices.size() - 1);
    }
    // One triangle, wound so that it faces the side its vertices' normals point to (the world is
    // left-handed, so "counter-clockwise on the screen" means a negative cross product there).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        glm::vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(glm::cross(pb - pa, pc - pa), n) > 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// A flat square face: centre c, normal n, in-plane axes u and v (half extents included).
void Face(Builder& b, glm::vec3 c, glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    uint32_t i0 = b.Add(c - u - v, n, {0, 0});
    uint32_t i1 = b.Add(c + u - v, n, {1, 0});
    uint32_t i2 = b.Add(c + u + v, n, {1, 1});
    uint32_t i3 = b.Add(c - u + v, n, {0, 1});
    b.QuadFace(i0, i1, i2, i3);
}

std::shared_ptr<Mesh> MakeBox() {
    Builder b;
    const float h = 0.5f;
    Face(b, {h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
    Face(b, {-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
    Face(b, {0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    Face(b, {0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, -h});
    Face(b, {0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
    Face(b, {0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    return std::make_shared<Mesh>("Box", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    Face(b, {0, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
    return std::make_shared<Mesh>("Plane", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    Face(b, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return std::make_shared<Mesh>("Quad", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> MakeCylinder() {
    constexpr int kSegments = 16;  // a multiple of 4: the bounds stay 1 x 1 x 1
    const float r = 0.5f, h = 0.5f;
    Builder b;
    // Side: a seam of doubled vertices so that u runs 0..1 around.
    for (int i = 0; i <= kSegments; ++i) {
        float t = float(i) / kSegments, a = t * glm::two_pi<float>();
        glm::vec3 n(std::cos(a), 0, std::sin(a));
        b.Add(n * r + glm::vec3(0, -h, 0), n, {t, 0});
        b.Add(n * r + glm::vec3(0, h, 0), n, {t, 1});
    }
    for (uint32_t i = 0; i < kSegments; ++i) b.QuadFace(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
    // Caps: a centre and a ring each.
    for (float side : {1.0f, -1.0f}) {
        glm::vec3 n(0, side, 0);
        uint32_t centre = b.Add({0, side * h, 0}, n, {0.5f, 0.5f});
        uint32_t first = uint32_t(b.vertices.size());
        for (int i = 0; i <= kSegments; ++i) {
            float a = float(i) / kSegments * glm::two_pi<float>();
            float c = std::cos(a), s = std::sin(a);
            b.Add({c * r, side * h, s * r}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
        }
        for (uint32_t i = 0; i < kSegments; ++i) b.Triangle(centre, first + i, first + i + 1);
    }
    return std::make_shared<Mesh>("Cylinder", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> MakeSphere() {
    // Multiples of 4 and 2: the poles, equator and axes are hit, so the bounds stay 1 x 1 x 1. Few
    // enough triangles for a software rasteriser; the game's soft shading hides the facets.
    constexpr int kSegments = 12, kRings = 8;
    const float r = 0.5f;
    Builder b;
    for (int ring = 0; ring <= kRings; ++ring) {
        float v = float(ring) / kRings, polar = v * glm::pi<float>();
        for (int i = 0; i <= kSegments; ++i) {
            float u = float(i) / kSegments, a = u * glm::two_pi<float>();
            glm::vec3 n(std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a));
            b.Add(n * r, n, {u, v});
        }
    }
    const uint32_t row = kSegments + 1;
    for (uint32_t ring = 0; ring < kRings; ++ring) {
        for (uint32_t i = 0; i < kSegments; ++i) {
            uint32_t a = ring * row + i, c = a + row;
            if (ring != 0) b.Triangle(a, a + 1, c + 1);           // the bottom ring is a fan
            if (ring != kRings - 1) b.Triangle(a, c + 1, c);      // so is the top one
        }
    }
    return std::make_shared<Mesh>("Sphere", std::move(b.vertices), std::move(b.indices));
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Builtin(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<Mesh>> made;
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (name == "Box") m = MakeBox();
    else if (name == "Cylinder") m = MakeCylinder();
    else if (name == "Plane") m = MakePlane();
    else if (name == "Sphere") m = MakeSphere();
    else if (name == "Quad") m = MakeQuad();
    else return nullptr;
    made.emplace(name, m);
    return m;
}

}  // namespace engine
