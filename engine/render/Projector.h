// Projector: casts its material's "_ShadowTex" picture (tinted by the material's colour) along its
// object's forward axis onto what lies in front of it, as the blob shadow under the press.
// Perspective (fieldOfView, vertical degrees) or orthographic (orthographicSize: half the height);
// aspectRatio is width over height. A projector without a picture projects nothing.
// Document fields: "material", "orthographic", "orthographicSize", "fieldOfView", "aspectRatio",
// "nearClipPlane", "farClipPlane", "enabled".
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Material;
class Texture;

class Projector final : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 10.0f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;

    std::shared_ptr<Material> sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This projector's own copy, made on first call and then kept (like Renderer::material()).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // The picture projected: the material's "_ShadowTex", or null.
    std::shared_ptr<Texture> projectedTexture() const;
    // World to the projector's clip space (GL conventions, like Camera).
    glm::mat4 viewProjection() const;

    void VisitFields(FieldVisitor& f) override;

protected:
    void OnEnable() override;  // signs in to the render step
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    bool ownCopy_ = false;
};

}  // namespace engine
