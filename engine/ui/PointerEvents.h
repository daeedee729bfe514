// Pointer events: the data of one pointer and the handler interfaces that behaviours implement
// (as extra bases) to receive them from the event system.
//
//   class Knob : public engine::Behaviour, public engine::PointerDownHandler {
//       void OnPointerDown(engine::PointerEventData& e) override { ... }
//   };
//
// An event goes to the nearest object, from the one under the pointer up through its parents,
// that has an enabled-and-active handler of that kind; every such handler on that object gets it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class Camera;
class GameObject;

struct PointerEventData {
    int pointerId = -1;      // -1 left mouse button (-2 right, -3 middle), else the finger id
    int button = 0;          // 0 left, 1 right, 2 middle (touches: 0)
    glm::vec2 position{0.0f};       // screen point (pixels, origin bottom-left)
    glm::vec2 delta{0.0f};          // movement since the previous step of this pointer
    glm::vec2 pressPosition{0.0f};  // where the press happened
    glm::vec2 scrollDelta{0.0f};    // the wheel (scroll events)
    const Camera* pressEventCamera = nullptr;  // the camera of the canvas pressed (null: overlay)
    const Camera* enterEventCamera = nullptr;  // the camera of the canvas under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;  // the object under the pointer
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object that gets drag events
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
// The release; it goes to the object that took the press, wherever the pointer is.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// After the release, when it happened over the object that took the press.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
// The pointer left the object (or one of its children) it had entered, held or not.
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
    // False: dragging starts with the first movement, without the event system's threshold.
    virtual bool UsesDragThreshold() const { return true; }
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The mouse wheel over the object.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection: a press selects the nearest select handler under the pointer (or nothing), and
// the one selected before is deselected.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
