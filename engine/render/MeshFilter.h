// MeshFilter: which mesh its object's renderer draws (and a mesh volume takes its box from).
// Document field "mesh": a built-in shape name ("Box", "Cylinder", "Plane", "Sphere", "Quad") or a
// mesh resource path ("Meshes/Box", or a mesh file's "Meshes/Pieces/Star").
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    void VisitFields(FieldVisitor& f) override;
};

}  // namespace engine
