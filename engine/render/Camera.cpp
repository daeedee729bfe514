/*
 * Keeps each engine's list of enabled cameras and converts points between world, viewport and
 * screen. Screen conversions go through the viewport ones, with rect placing the viewport on the
 * target. World to viewport uses the matrices, while the way back is worked out directly from the
 * field of view or the orthographic size, so a change to the projection must be made in both.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

namespace {
struct CameraRegistry {
    std::vector<Camera*> live;
};
}  // namespace

void Camera::VisitFields(FieldVisitor& f) {
    bool on = enabled();  // scenes may place a camera switched off (a window switches it on)
    f.Bool("enabled", on);
    SetEnabled(on);
    f.Float("depth", depth);
    f.Enum("clearFlags", clearFlags);
    f.Colour("backgroundColor", backgroundColor);
    f.Bool("orthographic", orthographic);
    f.Float("orthographicSize", orthographicSize);
    f.Float("fieldOfView", fieldOfView);
    f.Float("nearClipPlane", nearClipPlane);
    f.Float("farClipPlane", farClipPlane);
    f.Asset("targetTexture", targetTexture);
    int mask = int(cullingMask);
    f.Int("cullingMask", mask);
    // The visitor takes an int: the full mask passes as -1 and comes back with the same 32 bits.
    cullingMask = uint32_t(mask);
    f.Vec4("rect", rect);
}

void Camera::OnEnable() { engine().ClassData<CameraRegistry>().live.push_back(this); }

void Camera::OnDisable() {
    auto& v = engine().ClassData<CameraRegistry>().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<Camera*> Camera::allCameras() {
    // A copy, so sorting leaves the registry in enabling order; the stable sort lets cameras of
    // equal depth keep that order.
    auto v = Engine::Current().ClassData<CameraRegistry>().live;
    std::stable_sort(v.begin(), v.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return v;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::pixelWidth() const {
    float w = targetTexture ? float(targetTexture->width()) : float(engine().platform().screenWidth());
    return std::max(1, int(std::lround(w * rect.z)));
}

int Camera::pixelHeight() const {
    float h = targetTexture ? float(targetTexture->height()) : float(engine().platform().screenHeight());
    // Never below one pixel, since aspect() divides by it: a rect height of 0.5 on a 960 high
    // screen gives 480.
    return std::max(1, int(std::lround(h * rect.w)));
}

float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation only, so the object's scale does not stretch the picture.
    // The flip comes after the inverse: a point 5 ahead has z = 5 in the left-handed space and -5
    // in GL's, which looks down -z.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec3 ndc = std::fabs(clip.w) > 1e-12f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
    float distance = glm::dot(world - transform().position(), transform().forward());
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    // Undoes the rect to get the target's full size: 270 pixels at a rect width of 0.5 give 540.
    // The rect's width and height must not be zero.
    float fullW = float(pixelWidth()) / rect.z, fullH = float(pixelHeight()) / rect.w;
    return {rect.x * fullW + v.x * float(pixelWidth()), rect.y * fullH + v.y * float(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    float x, y;
    if (orthographic) {
        x = (2.0f * vp.x - 1.0f) * orthographicSize * aspect();
        y = (2.0f * vp.y - 1.0f) * orthographicSize;
        return transform().position() + transform().rotation() * glm::vec3(x, y, vp.z);
    }
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    x = (2.0f * vp.x - 1.0f) * t * aspect();
    y = (2.0f * vp.y - 1.0f) * t;
    // x and y are offsets at distance 1, so vp.z slides the point along its line of sight: at 60
    // degrees the top edge is about 0.577 up at distance 1 and 5.77 at 10.
    return transform().position() + transform().rotation() * (glm::vec3(x, y, 1.0f) * vp.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& sp) const {
    float fullW = float(pixelWidth()) / rect.z, fullH = float(pixelHeight()) / rect.w;
    glm::vec2 vp = {(sp.x - rect.x * fullW) / float(pixelWidth()), (sp.y - rect.y * fullH) / float(pixelHeight())};
    return ViewportToWorldPoint({vp.x, vp.y, sp.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    glm::vec3 a = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    // Orthographic rays all run along forward; perspective ones fan out from the camera, so a
    // second point at distance 1 gives the direction.
    glm::vec3 dir = orthographic ? transform().forward() : glm::normalize(ViewportToWorldPoint({vp.x, vp.y, 1.0f}) - transform().position());
    return Ray{a, dir};
}

Ray Camera::ScreenPointToRay(const glm::vec2& sp) const {
    float fullW = float(pixelWidth()) / rect.z, fullH = float(pixelHeight()) / rect.w;
    return ViewportPointToRay({(sp.x - rect.x * fullW) / float(pixelWidth()), (sp.y - rect.y * fullH) / float(pixelHeight())});
}

}  // namespace engine
