/*
 * Walks the canvas trees for drawing, hit testing and layout. Drawing and hit testing share Walk,
 * which carries opacity, raycast blocking and the clip rectangle down the tree and hands graphics
 * to a visitor, so the order of painting is also the order in which hits override each other.
 * Layout has its own walk and re-syncs rectangles only when the global RectTransform change count
 * has moved. Scroll views are gathered during that walk and clamped after it.
 */
#include "engine/ui/UISystem.h"

#include <typeinfo>

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIDraw.h"

namespace engine {

namespace {

// What holds for an element from the groups and masks above it.
struct WalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    glm::vec2 clipMin{0.0f}, clipMax{0.0f};
    // Masks that only touch count as empty: x ranges 0..100 and 100..200 intersect to 100..100,
    // where max equals min.
    bool clipEmpty() const { return clipped && (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y); }
};

struct CanvasVisitor {
    virtual ~CanvasVisitor() = default;
    virtual void OnGraphic(Graphic& g, const WalkState& s) = 0;
    virtual void OnClip(const WalkState&) {}
};

// Depth first in draw order: an object, then its children in sibling order.
void Walk(GameObject& g, const WalkState& outer, const Camera* camera, CanvasVisitor& v) {
    if (!g.activeInHierarchy()) return;
    // A copy, so a group or mask on this object reaches its own graphics and its subtree but not
    // its siblings.
    WalkState s = outer;
    bool masked = false;
    // State is gathered from all components before any graphic is visited, so a group listed after
    // a graphic on the same object still applies to it.
    for (auto& c : g.components()) {
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->isActiveAndEnabled()) {
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Raycast blocking is a logical
            // AND, so a child group cannot turn it back on.
            s.alpha *= group->alpha;
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
        } else if (auto* mask = dynamic_cast<RectMask2D*>(c.get()); mask && mask->isActiveAndEnabled()) {
            auto* rt = g.GetComponent<RectTransform>();
            if (!rt) continue;
            glm::vec3 corners[4];
            rt->GetWorldCorners(corners);
            // The bounds start inverted so that the first corner sets both. A rotated mask
            // therefore clips by the axis-aligned screen box around its corners.
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const auto& w : corners) {
                glm::vec2 p = RectTransformUtility::WorldToScreenPoint(camera, w);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // A nested mask can only shrink the clip: 0..100 inside an outer 50..200 becomes
            // 50..100. Masks that do not overlap leave max below min, which clipEmpty detects.
            if (s.clipped) {
                lo = glm::max(lo, s.clipMin);
                hi = glm::min(hi, s.clipMax);
            }
            s.clipped = true;
            s.clipMin = lo;
            s.clipMax = hi;
            masked = true;
        }
    }
    if (masked) v.OnClip(s);
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->isActiveAndEnabled()) v.OnGraphic(*gr, s);
    const auto& kids = g.transform().children();
    for (size_t i = 0; i < kids.size(); ++i) Walk(kids[i]->gameObject(), s, camera, v);
    // Puts the outer clip back for the siblings that follow. If the outer state has no clip,
    // DrawVisitor turns clipping off.
    if (masked) v.OnClip(outer);
}

struct DrawVisitor final : CanvasVisitor {
    explicit DrawVisitor(UIDrawContext& c) : ctx(c) {}
    void OnGraphic(Graphic& g, const WalkState& s) override {
        // Populate is not called for a graphic that could not show, so it adds no items.
        if (s.clipEmpty() || s.alpha <= 0.0f) return;
        ctx.alpha = s.alpha;
        g.engine().Guard("Populate", g, [&] { g.Populate(ctx); });
    }
    void OnClip(const WalkState& s) override {
        if (!s.clipped) ctx.AddClip({0, 0}, {0, 0}, false);
        else if (!s.clipEmpty()) ctx.AddClip(s.clipMin, s.clipMax, true);
    }
    UIDrawContext& ctx;
};

struct HitVisitor final : CanvasVisitor {
    HitVisitor(glm::vec2 p, const Camera* c) : point(p), camera(c) {}
    void OnGraphic(Graphic& g, const WalkState& s) override {
        // Opacity is not tested, so a fully transparent graphic can still take the pointer unless
        // a group stops raycasts.
        if (!g.raycastTarget || !s.blocksRaycasts) return;
        if (s.clipped && (point.x < s.clipMin.x || point.y < s.clipMin.y || point.x > s.clipMax.x || point.y > s.clipMax.y))
            return;
        // Each later hit replaces the earlier one, so the graphic drawn last, the topmost, is what
        // remains.
        if (g.HitTest(point, camera)) hit = &g.gameObject();
    }
    glm::vec2 point;
    const Camera* camera;
    GameObject* hit = nullptr;
};

void LayoutWalk(GameObject& g, std::vector<ScrollRect*>& scrolls) {
    if (!g.activeInHierarchy()) return;
    // This runs over every widget of every canvas each frame: the exact type is compared (the
    // three classes are final) because a failed cast walks each widget's whole class tree.
    for (size_t i = 0; i < g.components().size(); ++i) {
        Component* c = g.components()[i].get();
        if (c->IsExactly<ContentSizeFitter>()) {
            if (auto* fitter = static_cast<ContentSizeFitter*>(c); fitter->isActiveAndEnabled()) fitter->Fit();
        } else if (c->IsExactly<VerticalLayoutGroup>()) {
            if (auto* group = static_cast<VerticalLayoutGroup*>(c); group->isActiveAndEnabled()) group->Arrange();
        } else if (c->IsExactly<ScrollRect>()) {
            // Clamping is put off until the walk is over, because fitters and groups deeper in the
            // tree may still resize the content.
            if (auto* scroll = static_cast<ScrollRect*>(c); scroll->isActiveAndEnabled()) scrolls.push_back(scroll);
        }
    }
    const auto& kids = g.transform().children();
    for (size_t i = 0; i < kids.size(); ++i) LayoutWalk(kids[i]->gameObject(), scrolls);
}

// The camera that draws last to the screen, or null.
const Camera* LastScreenCamera() {
    const Camera* last = nullptr;
    for (Camera* c : Camera::allCameras())
        if (!c->targetTexture) last = c;
    return last;
}

// An overlay canvas has a null camera, which is passed on as it is to both the draw context and
// the mask projection.
void DrawCanvas(Canvas& canvas, std::vector<UIItem>& out) {
    UIDrawContext ctx(canvas.renderCamera(), out);
    DrawVisitor v(ctx);
    Walk(canvas.gameObject(), WalkState{}, canvas.renderCamera(), v);
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), router_(std::make_unique<PointerRouter>(engine, *this)) {}
// Defined here because the header only forward-declares PointerRouter, and destroying the
// unique_ptr needs the complete type.
UISystem::~UISystem() = default;

void UISystem::ProcessInput() { router_->Process(); }

bool UISystem::PointerPressTaken(int pointerId) const { return router_->PressTaken(pointerId); }

bool UISystem::IsPointerOverUI(glm::vec2 screenPoint) {
    if (!EventSystem::current()) return false;
    GameObject* hit = Raycast(screenPoint);
    if (!hit) return false;
    return detail::FindHandlerObject<PointerDownHandler>(hit) || detail::FindHandlerObject<PointerClickHandler>(hit) ||
           detail::FindHandlerObject<DragHandler>(hit);
}

void UISystem::Layout() {
    std::vector<ScrollRect*> scrolls;
    // Most frames change no rectangle: walking every widget of every canvas to find that out was
    // the largest single cost of a frame. A change during this pass is walked again next frame.
    const uint64_t seen = syncedAt_;
    // Forces a sync on the first pass, when the change count may still equal the initial 0 of
    // syncedAt_.
    const bool first = !syncedOnce_;
    // Stored before any canvas is touched, so changes made by the placement, fitters or groups
    // below leave the count ahead of it.
    syncedAt_ = RectTransform::layoutChanges();
    syncedOnce_ = true;
    for (Canvas* c : Canvas::allCanvases()) {
        c->UpdatePlacement();
        // The count is read again for each canvas, after its placement. If seen is 7 and placing
        // the second canvas raises the count to 8, the first is skipped, the second and later ones
        // sync now, and the next pass syncs them all.
        if (first || RectTransform::layoutChanges() != seen) {
            c->rectTransform().SyncTree();
            ++layoutSyncs_;
        }
        if (liveLayoutComponents_ > 0) LayoutWalk(c->gameObject(), scrolls);
    }
    for (ScrollRect* s : scrolls) s->Clamp();
}

// Syncs without consulting the change count and leaves syncedAt_ alone, so the next Layout still
// makes its own decision. Only scroll views at or below root are clamped.
void UISystem::RebuildLayout(RectTransform& root) {
    std::vector<ScrollRect*> scrolls;
    root.SyncTree();
    LayoutWalk(root.gameObject(), scrolls);
    for (ScrollRect* s : scrolls) s->Clamp();
}

void UISystem::AppendCanvasItems(const Camera& camera, CameraPass& pass) {
    std::vector<Canvas*> canvases = Canvas::allCanvases();
    for (Canvas* c : canvases)
        if (c->renderCamera() == &camera) DrawCanvas(*c, pass.ui);
    // Overlays follow this camera's own canvases in pass.ui, after the items they are meant to
    // cover.
    if (!camera.targetTexture && LastScreenCamera() == &camera) AppendOverlayItems(pass);
}

void UISystem::AppendOverlayItems(CameraPass& pass) {
    for (Canvas* c : Canvas::allCanvases())
        if (!c->renderCamera()) DrawCanvas(*c, pass.ui);
}

GameObject* UISystem::Raycast(glm::vec2 screenPoint, const Camera** camera) {
    GameObject* hit = nullptr;
    const Camera* hitCamera = nullptr;
    for (Canvas* c : Canvas::allCanvases()) {
        const Camera* cam = c->renderCamera();
        // A canvas nobody sees on the screen takes no pointer.
        if (cam && (!cam->isActiveAndEnabled() || cam->targetTexture)) continue;
        HitVisitor v(screenPoint, cam);
        Walk(c->gameObject(), WalkState{}, cam, v);
        // Canvases are visited in draw order, so a hit on a later canvas replaces one on an
        // earlier canvas.
        if (v.hit) {
            hit = v.hit;
            hitCamera = cam;
        }
    }
    // Null is written both for an overlay hit and for no hit, so callers must check the returned
    // object first.
    if (camera) *camera = hitCamera;
    return hit;
}

}  // namespace engine
