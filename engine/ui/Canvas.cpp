/*
 * Fits each canvas to its camera's view or to the screen, and lists the root canvases in draw
 * order. UpdatePlacement turns the target's pixel size into a scale factor, derives the canvas
 * size from it, and only then places the transform, since the world scale depends on that size.
 * Enabled canvases sit in a registry kept per engine, which allCanvases filters and sorts.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct CanvasRegistry {
    std::vector<Canvas*> live;  // in the order they were enabled
};

// The tolerance grows with the length of b, so b should be the target: at length 999 a difference
// of 0.1 still counts as equal.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) <= 1e-4f * (1.0f + glm::length(b)); }
// The absolute value is needed because q and -q are the same rotation.
bool Near(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) >= 1.0f - 1e-7f; }

void PlaceWorld(Transform& t, const glm::vec3& position, const glm::quat& rotation, float worldScale) {
    if (!Near(t.position(), position)) t.SetPosition(position);
    if (!Near(t.rotation(), rotation)) t.SetRotation(rotation);
    glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
    // Local scale is world scale over the parent's: 0.5 under a parent scaled by 2 gives 0.25. The
    // lower limit avoids dividing by zero under a flattened parent.
    glm::vec3 local = glm::vec3(worldScale) / glm::max(glm::abs(parentScale), glm::vec3(1e-12f));
    if (!Near(t.localScale(), local)) t.SetLocalScale(local);
}

}  // namespace

void Canvas::VisitFields(FieldVisitor& f) {
    f.Vec2("referenceResolution", referenceResolution);
    f.Float("matchWidthOrHeight", matchWidthOrHeight);
    f.Component("worldCamera", worldCamera);
    f.Float("planeDistance", planeDistance);
    f.Int("sortingOrder", sortingOrder);
}

void Canvas::OnCreate() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    engine().ClassData<CanvasRegistry>().live.push_back(this);
    RectTransform::NoteLayoutChange();  // its tree was not walked while it was down
}

void Canvas::OnDisable() {
    auto& v = engine().ClassData<CanvasRegistry>().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

RectTransform& Canvas::rectTransform() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    return *rt;
}

bool Canvas::isRootCanvas() const {
    // Only enabled, active canvases above count, so a nested canvas becomes a root while those
    // above it are off.
    for (GameObject* g = gameObject().ParentObject(); g; g = g->ParentObject())
        if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

float Canvas::ScaleFor(glm::vec2 pixels) const {
    // Returning 1 for an empty target or reference keeps log2 away from zero and negative ratios,
    // and the caller from dividing by zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pixels.x <= 0 || pixels.y <= 0) return 1.0f;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(pixels.x / referenceResolution.x), logH = std::log2(pixels.y / referenceResolution.y);
    // Blending the logarithms makes doubling and halving cancel out. A 2160x1920 target against
    // 1080x1920 at 0.5 has logs 1 and 0, giving 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::UpdatePlacement() {
    Camera* cam = renderCamera();
    glm::vec2 pixels = cam ? glm::vec2(float(cam->pixelWidth()), float(cam->pixelHeight()))
                           : glm::vec2(engine().platform().screenSize());
    scaleFactor_ = ScaleFor(pixels);
    size_ = pixels / scaleFactor_;
    RectTransform& rt = rectTransform();
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size_);

    Transform& t = transform();
    if (!cam) {
        // With the centre at half the screen size and the pivot in the middle, the canvas's lower
        // left corner lands on the world origin.
        PlaceWorld(t, {pixels.x * 0.5f, pixels.y * 0.5f, 0.0f}, glm::quat(1, 0, 0, 0), scaleFactor_);
        return;
    }
    // World units of the view's height at the plane, spread over the canvas's height.
    float d = planeDistance;
    // The orthographic size is half the view's height. In perspective, a distance of 100 and a 60
    // degree field of view give about 115.5 units.
    float viewHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                         : 2.0f * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    float worldScale = viewHeight / size_.y;
    Transform& ct = cam->transform();
    if (ct.IsChildOf(t)) {
        // The camera rides on the canvas: keep the canvas, put the camera in front of it.
        glm::vec3 s = t.lossyScale();
        if (!Near(s, glm::vec3(worldScale))) {
            glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
            t.SetLocalScale(glm::vec3(worldScale) / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)));
        }
        // Set after the scale, because rescaling the canvas also moves the camera below it.
        glm::vec3 camPos = t.position() - t.forward() * d;
        if (!Near(ct.position(), camPos)) ct.SetPosition(camPos);
        if (!Near(ct.rotation(), t.rotation())) ct.SetRotation(t.rotation());
        return;
    }
    PlaceWorld(t, ct.position() + ct.forward() * d, ct.rotation(), worldScale);
}

std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> v;
    for (Canvas* c : Engine::Current().ClassData<CanvasRegistry>().live)
        if (c->isRootCanvas()) v.push_back(c);
    // The sort is stable, so canvases that tie on every key stay in the order they were enabled.
    std::stable_sort(v.begin(), v.end(), [](Canvas* a, Canvas* b) {
        Camera* ca = a->renderCamera();
        Camera* cb = b->renderCamera();
        if (!ca != !cb) return ca != nullptr;  // camera canvases first, overlays last
        if (ca && cb && ca->depth != cb->depth) return ca->depth < cb->depth;
        return a->sortingOrder < b->sortingOrder;
    });
    return v;
}

}  // namespace engine
