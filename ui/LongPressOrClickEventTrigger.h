// LongPressOrClickEventTrigger: tells a long press from a click on one element and reports every
// release. onLongPress fires at most once per press, when the hold passes durationThreshold
// seconds of game time (it waits while the time scale is 0); onClickExit fires on every release,
// wherever it happens; onClick fires on a click that did not become a long press. Once the
// pointer leaves the element the press cannot become a long press any more, even if it returns.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

class LongPressOrClickEventTrigger : public engine::Behaviour,
                                     public engine::PointerDownHandler,
                                     public engine::PointerUpHandler,
                                     public engine::PointerExitHandler,
                                     public engine::PointerClickHandler {
public:
    float durationThreshold = 0.0f;  // seconds; 0 for a widget added at run time
    engine::Event<> onLongPress;
    engine::Event<> onClick;
    engine::Event<> onClickExit;

    void VisitFields(engine::FieldVisitor& f) override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

    bool pointerDown() const { return isPointerDown; }
    bool longPressFired() const { return longPressTriggered; }

protected:
    void OnFrame(float dt) override;

private:
    bool isPointerDown = false;
    bool longPressTriggered = false;
    float timePressStarted = 0.0f;
};
