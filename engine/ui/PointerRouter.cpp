/*
 * Turns the frame's mouse and touch steps into handler calls, keeping one state record per mouse
 * button or finger. Each step first runs Move, which raycasts, updates hover and advances a drag;
 * Press or Release then acts on that fresh hit. Handlers can change the scene or switch the event
 * system off, so the current event system is looked up again before each step. Without one, all
 * pointer records are dropped and no events are sent.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

using detail::ExecuteOn;
using detail::FindHandlerObject;

PointerRouter::Pointer& PointerRouter::Get(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        it = pointers_.emplace(id, Pointer{}).first;
        it->second.data.pointerId = id;
    }
    return it->second;
}

// A live press answers from its own record. A finger lifted this frame has no record left, so
// liftedTaken_ answers for it until the next Process; a released mouse button gives false.
bool PointerRouter::PressTaken(int pointerId) const {
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.pressed) return it->second.taken;
    return std::find(liftedTaken_.begin(), liftedTaken_.end(), pointerId) != liftedTaken_.end();
}

void PointerRouter::Process() {
    // Comes before the early returns, so touches from the last frame are forgotten even when there
    // is no event system.
    liftedTaken_.clear();
    EventSystem* es = EventSystem::current();
    if (!es) {
        pointers_.clear();  // nothing is delivered, and nothing is remembered for later
        return;
    }
    const Input& in = engine_.input();
    for (const Input::PointerStep& step : in.pointerSteps()) {
        es = EventSystem::current();  // a handler may have switched it off
        if (!es) {
            pointers_.clear();
            return;
        }
        using What = Input::PointerStep::What;
        if (step.pointerId < 0) {  // the mouse: one pointer per button, the left one hovers
            switch (step.what) {
                case What::Move:
                    Move(Get(-1), step.position, true, *es);
                    // The right and middle buttons follow the mouse only while held, to advance
                    // their drags. They pass hover as false, so enter and exit events come once,
                    // from the left pointer.
                    for (int id : {-2, -3})
                        if (auto it = pointers_.find(id); it != pointers_.end() && it->second.pressed)
                            Move(it->second, step.position, false, *es);
                    break;
                case What::Down: {
                    // Buttons 0, 1 and 2 map to pointer ids -1, -2 and -3, apart from the finger
                    // ids, which are not negative.
                    Pointer& p = Get(-1 - step.button);
                    Move(p, step.position, step.button == 0, *es);
                    Press(p, step.button, *es);
                    break;
                }
                case What::Up: {
                    Pointer& p = Get(-1 - step.button);
                    Move(p, step.position, step.button == 0, *es);
                    Release(p);
                    break;
                }
            }
            continue;
        }
        // A touch: it enters what it lands on and leaves everything when it lifts.
        switch (step.what) {
            case What::Down: {
                Pointer& p = Get(step.pointerId);
                Move(p, step.position, true, *es);
                Press(p, 0, *es);
                break;
            }
            case What::Move:
                // Uses find rather than Get: a finger whose Down was not recorded, or whose record
                // was cleared, must not gain one from a move.
                if (auto it = pointers_.find(step.pointerId); it != pointers_.end())
                    Move(it->second, step.position, true, *es);
                break;
            case What::Up:
                if (auto it = pointers_.find(step.pointerId); it != pointers_.end()) {
                    Move(it->second, step.position, true, *es);
                    // Has to be noted before Release, which resets pressed and taken.
                    if (it->second.pressed && it->second.taken) liftedTaken_.push_back(step.pointerId);
                    Release(it->second);
                    // A lifted finger is over nothing, so a null hit sends exits to the whole
                    // hovered chain before the record is erased.
                    UpdateHover(it->second, nullptr);
                    pointers_.erase(step.pointerId);
                }
                break;
        }
    }
    glm::vec2 wheel = in.mouseScrollDelta();
    if (wheel != glm::vec2(0.0f) && EventSystem::current()) {
        Pointer& p = Get(-1);
        const Camera* cam = nullptr;
        // Raycasts afresh, since the wheel can turn in a frame without a mouse step.
        GameObject* hit = ui_.Raycast(in.mousePosition(), &cam);
        if (GameObject* target = FindHandlerObject<ScrollHandler>(hit)) {
            p.data.scrollDelta = wheel;
            p.data.enterEventCamera = cam;
            ExecuteOn<ScrollHandler>(target, "OnScroll", [&](ScrollHandler& h) { h.OnScroll(p.data); });
            // Reset so that later events of the left pointer don't carry an old wheel movement.
            p.data.scrollDelta = glm::vec2(0.0f);
        }
    }
}

// The first step has no earlier position, so its delta is zero rather than a jump from the origin.
// Hover is updated before the drag.
void PointerRouter::Move(Pointer& p, glm::vec2 position, bool hover, EventSystem& es) {
    p.data.delta = p.hasPosition ? position - p.data.position : glm::vec2(0.0f);
    p.data.position = position;
    p.hasPosition = true;
    const Camera* cam = nullptr;
    p.hit = Ref<GameObject>(ui_.Raycast(position, &cam));
    p.hitCamera = cam;
    if (hover) UpdateHover(p, p.hit.get());
    if (p.pressed) ProcessDrag(p, es);
}

// Compares the old and new chains from the hit object up to its root, and sends events only for
// the difference. Going from child A to child B of the same panel exits A and enters B, while the
// panel gets neither. Exits come before enters, innermost first. The new state is stored before
// any handler runs, so pointerEnter already names the new hit during OnPointerExit.
void PointerRouter::UpdateHover(Pointer& p, GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = hit; g; g = g->ParentObject()) chain.emplace_back(g);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& g) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& x) { return x == g; });
    };
    std::vector<Ref<GameObject>> old;
    old.swap(p.hovered);
    p.hovered = chain;
    p.data.pointerEnter = Ref<GameObject>(hit);
    p.data.enterEventCamera = hit ? p.hitCamera : nullptr;
    for (auto& g : old)
        if (g && !contains(chain, g))
            ExecuteOn<PointerExitHandler>(g.get(), "OnPointerExit", [&](PointerExitHandler& h) { h.OnPointerExit(p.data); });
    for (auto& g : chain)
        if (g && !contains(old, g))
            ExecuteOn<PointerEnterHandler>(g.get(), "OnPointerEnter",
                                           [&](PointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

// Needs p.hit and p.hitCamera from a Move at the same position. Selection changes first, so the
// deselected object can finish its work before the new one gets OnPointerDown.
void PointerRouter::Press(Pointer& p, int button, EventSystem& es) {
    PointerEventData& d = p.data;
    p.pressed = true;
    d.button = button;
    d.pressPosition = d.position;
    d.delta = glm::vec2(0.0f);
    d.pressEventCamera = p.hitCamera;
    d.eligibleForClick = true;
    d.dragging = false;
    GameObject* hit = p.hit.get();

    GameObject* select = FindHandlerObject<SelectHandler>(hit);
    // A null select clears the selection, so pressing empty space ends editing. An object that is
    // already selected is not selected again.
    if (es.currentSelectedGameObject() != select) es.SetSelectedGameObject(select);

    GameObject* press = FindHandlerObject<PointerDownHandler>(hit);
    // With no down handler, the nearest click handler takes the press, so it can still get its
    // click; OnPointerDown is sent only to a real down handler.
    d.pointerPress = Ref<GameObject>(press ? press : FindHandlerObject<PointerClickHandler>(hit));
    GameObject* drag = FindHandlerObject<DragHandler>(hit);
    d.pointerDrag = Ref<GameObject>(drag);
    p.usesThreshold = true;
    // A select handler alone does not count as taking the press.
    p.taken = d.pointerPress.get() != nullptr || drag != nullptr;
    // One live drag handler that declines the threshold turns it off for the whole object.
    if (drag)
        for (auto& c : drag->components())
            if (auto* h = dynamic_cast<DragHandler*>(c.get()); h && detail::IsLiveHandler(*c) && !h->UsesDragThreshold())
                p.usesThreshold = false;
    if (press) ExecuteOn<PointerDownHandler>(press, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(d); });
}

// Starts the drag once the pointer is far enough from the press point, in a straight line and not
// along its path. With a threshold of 10, a distance of 9.9 waits and 10 starts. After that the
// distance is not checked again until the next press, so moving back does not stop the drag.
void PointerRouter::ProcessDrag(Pointer& p, EventSystem& es) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        float moved = glm::length(d.position - d.pressPosition);
        if (p.usesThreshold ? moved < float(es.pixelDragThreshold) : moved <= 0.0f) return;
        d.dragging = true;
        ExecuteOn<BeginDragHandler>(drag, "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
        // The drag takes the pointer over: what was pressed gets its release and no click.
        if (GameObject* press = d.pointerPress.get(); press != drag) {
            if (press) ExecuteOn<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress.reset();
        }
    }
    // The target is fetched again because handlers may have run since. The step that starts the
    // drag also sends OnDrag, with that step's delta.
    if (d.delta != glm::vec2(0.0f) && (drag = d.pointerDrag.get()))
        ExecuteOn<DragHandler>(drag, "OnDrag", [&](DragHandler& h) { h.OnDrag(d); });
}

// The order is up, click, end of drag, and the state is cleared only afterwards, so handlers still
// see the press data. A click needs the press target to be the nearest click handler under the
// pointer now. If the drag took over, pointerPress is already empty and neither up nor click is
// sent.
void PointerRouter::Release(Pointer& p) {
    PointerEventData& d = p.data;
    if (!p.pressed) return;
    GameObject* press = d.pointerPress.get();
    if (press) ExecuteOn<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = FindHandlerObject<PointerClickHandler>(p.hit.get());
    if (press && press == clickTarget && d.eligibleForClick)
        ExecuteOn<PointerClickHandler>(press, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteOn<EndDragHandler>(drag, "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(d); });
    p.pressed = false;
    p.taken = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.pointerDrag.reset();
}

}  // namespace engine
