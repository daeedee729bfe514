/*
 * Carries points between the screen, world space and a rectangle's plane. The containment test
 * asks for the local point, which in turn asks for the world point, so one ray-plane test decides
 * all three and a failure there makes each return false. The opposite way starts at a rectangle's
 * centre, goes through its transform to world space and then through the root canvas's camera.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec3& world) {
    const Transform& t = rect.transform();
    Ray ray;
    bool isLine = camera == nullptr;  // an overlay: the point's line along z, both ways
    if (camera) ray = camera->ScreenPointToRay(screenPoint);
    else ray = Ray{{screenPoint.x, screenPoint.y, 0.0f}, {0.0f, 0.0f, 1.0f}};
    glm::vec3 normal = t.forward();
    float denom = glm::dot(ray.direction, normal);
    // Near zero the ray runs along the plane and the division below would blow up; world stays
    // unwritten.
    if (std::fabs(denom) < 1e-6f) return false;
    float distance = glm::dot(t.position() - ray.origin, normal) / denom;
    // For an overlay the ray's start at z = 0 has no meaning of its own: an unrotated rectangle at
    // z = -5 gives distance -5 and still counts as hit.
    if (!isLine && distance < 0.0f) return false;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec2& local) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    local = glm::vec2(rect.transform().InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (!camera) return glm::vec2(world);
    return glm::vec2(camera->WorldToScreenPoint(world));
}

bool RectTransformUtility::ScreenCenter(const RectTransform& rect, glm::vec2& screenPoint) {
    Canvas* canvas = rect.rootCanvas();
    if (!canvas) return false;
    glm::vec3 world = rect.transform().TransformPoint(glm::vec3(rect.rect().center(), 0.0f));
    screenPoint = WorldToScreenPoint(canvas->renderCamera(), world);
    return true;
}

}  // namespace engine
