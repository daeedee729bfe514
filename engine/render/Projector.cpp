/*
 * Works out the picture and matrix of a projector for the render step, which knows the component
 * from OnEnable to OnDisable. The material held starts out shared, and material() swaps it for a
 * private copy. SetSharedMaterial ends that state, so the next material() call copies again.
 */
#include "engine/render/Projector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

void Projector::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownCopy_ = false;
}

std::shared_ptr<Material> Projector::material() {
    if (ownCopy_ && material_) return material_;
    material_ = material_ ? material_->Clone() : std::make_shared<Material>();
    ownCopy_ = true;
    return material_;
}

std::shared_ptr<Texture> Projector::projectedTexture() const {
    return material_ ? material_->GetTexture("_ShadowTex") : nullptr;
}

glm::mat4 Projector::viewProjection() const {
    const Transform& t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Only position and rotation enter the view; scale is left out. GL projections look along -z
    // while the projector shines along its local +z, so z is flipped: a point 5 ahead goes from z
    // = 5 to z = -5.
    glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
    glm::mat4 projection;
    if (orthographic) {
        // Size 10 with aspectRatio 2 spans x -20..20 and y -10..10.
        float h = orthographicSize, w = h * aspectRatio;
        projection = glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        projection = glm::perspective(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
    }
    return projection * view;
}

void Projector::VisitFields(FieldVisitor& f) {
    bool on = enabled();
    f.Bool("enabled", on);
    SetEnabled(on);
    std::shared_ptr<Material> m = material_;
    f.Asset("material", m);
    // Setting an unchanged material would clear ownCopy_ and make material() copy once more.
    if (m != material_) SetSharedMaterial(std::move(m));
    f.Bool("orthographic", orthographic);
    f.Float("orthographicSize", orthographicSize);
    f.Float("fieldOfView", fieldOfView);
    f.Float("aspectRatio", aspectRatio);
    f.Float("nearClipPlane", nearClipPlane);
    f.Float("farClipPlane", farClipPlane);
}

void Projector::OnEnable() { engine().render().Register(*this); }
void Projector::OnDisable() { engine().render().Unregister(*this); }

}  // namespace engine
