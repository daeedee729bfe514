// Camera: films the world, onto the screen or into a render texture, in depth order (lower
// depth first). Conversions between world, viewport (0..1) and screen points (pixels of the
// camera's target, origin bottom-left) are the camera's own.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

class Camera final : public Behaviour {
public:
    float depth = 0.0f;
    ClearMode clearFlags = ClearMode::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    std::shared_ptr<RenderTexture> targetTexture;
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers this camera films
    glm::vec4 rect{0, 0, 1, 1};          // viewport on the target, normalised

    void VisitFields(FieldVisitor& f) override;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    glm::mat4 viewMatrix() const;        // world to a right-handed GL view space
    glm::mat4 projectionMatrix() const;  // GL clip space, depth -1..1

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // z: distance along forward
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;  // z: distance along forward
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // Enabled cameras on active objects of the loaded scenes, in depth order.
    static std::vector<Camera*> allCameras();
    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
