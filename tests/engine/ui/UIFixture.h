// Test support for the user-interface tests: a canvas (overlay or on a camera) with an event
// system, rectangles made in code, pointer input pushed through Input, and a probe behaviour
// that journals the pointer events it receives.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace ui_test {

// Journals "label:Event" for the press, release, click, enter and exit events it gets.
class PointerProbe : public engine::Behaviour,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerClickHandler,
                     public engine::PointerEnterHandler,
                     public engine::PointerExitHandler {
public:
    std::string label = "p";
    std::vector<std::string>* journal = nullptr;
    engine::PointerEventData last;

    void OnPointerDown(engine::PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(engine::PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Note("Click", e); }
    void OnPointerEnter(engine::PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(engine::PointerEventData& e) override { Note("Exit", e); }

protected:
    void Note(const char* what, engine::PointerEventData& e) {
        last = e;
        if (journal) journal->push_back(label + ":" + what);
    }
};

// Journals the drag events.
class DragProbe : public engine::Behaviour,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler {
public:
    std::string label = "d";
    std::vector<std::string>* journal = nullptr;
    glm::vec2 lastPosition{0.0f};
    void OnBeginDrag(engine::PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(engine::PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(engine::PointerEventData& e) override { Note("EndDrag", e); }

private:
    void Note(const char* what, engine::PointerEventData& e) {
        lastPosition = e.position;
        if (journal) journal->push_back(label + ":" + what);
    }
};

class UITest : public testing_support::EngineTest {
protected:
    // An overlay canvas (the default 540x960 screen: scale 0.5, 1080x1920 canvas units) and an
    // event system.
    engine::Canvas& MakeCanvas(engine::Camera* camera = nullptr);
    engine::GameObject& MakeEventSystem();
    // A rectangle under parent (centre anchors unless given).
    engine::RectTransform& AddRect(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                                   glm::vec2 pos = {0, 0}, glm::vec2 anchorMin = {0.5f, 0.5f},
                                   glm::vec2 anchorMax = {0.5f, 0.5f});
    // A rectangle carrying an image and a probe journaling into `journal`.
    PointerProbe& AddTarget(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos = {0, 0});

    void Push(engine::InputEvent::Kind kind, glm::vec2 screen, int button = 0, int finger = 0);
    void MouseDown(glm::vec2 p) { Push(engine::InputEvent::Kind::MouseDown, p); }
    void MouseUp(glm::vec2 p) { Push(engine::InputEvent::Kind::MouseUp, p); }
    void MouseMove(glm::vec2 p) { Push(engine::InputEvent::Kind::MouseMove, p); }
    // Screen point of a rectangle's centre.
    glm::vec2 Centre(const engine::RectTransform& rt);
    // The draw items the overlay canvases make this frame.
    std::vector<engine::UIItem> OverlayItems();

    std::vector<std::string> journal;
    engine::GameObject* canvasObject = nullptr;
};

}  // namespace ui_test
