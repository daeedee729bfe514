// RectTransformUtility: conversions between screen points (pixels, origin bottom-left), world
// points and rectangles. A null camera means an overlay canvas, whose world units are pixels.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Camera;
class RectTransform;

struct RectTransformUtility {
    // The ray from the camera through the screen point meets the rectangle's plane at `world`;
    // false when the ray runs parallel to the plane or meets it behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec3& world);
    // The same point in the rectangle's local space (pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera);
    // Pixels of the camera's target (z dropped); with no camera, the world point's x and y.
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
    // The screen point of a rectangle's centre, through its root canvas's camera; false when the
    // rectangle is on no canvas.
    static bool ScreenCenter(const RectTransform& rect, glm::vec2& screenPoint);
};

}  // namespace engine
