/*
 * Pointer events set two flags and the frame step tests the hold against them. Pointer down starts
 * a new press; exit and release end the hold but leave longPressTriggered as it is, so the click
 * handler can still tell how the press went.
 */
#include "ui/LongPressOrClickEventTrigger.h"

#include "engine/core/Engine.h"
#include "engine/scene/FieldVisitor.h"

void LongPressOrClickEventTrigger::VisitFields(engine::FieldVisitor& f) { f.Float("durationThreshold", durationThreshold); }

void LongPressOrClickEventTrigger::OnPointerDown(engine::PointerEventData&) {
    timePressStarted = float(engine().time().time());
    isPointerDown = true;
    longPressTriggered = false;
}

void LongPressOrClickEventTrigger::OnFrame(float) {
    if (!isPointerDown || longPressTriggered) return;
    // Strictly greater: a threshold of 0 fires in the first frame whose time is later than the
    // press.
    if (float(engine().time().time()) - timePressStarted > durationThreshold) {
        longPressTriggered = true;  // first, so that a listener's own input cannot fire it twice
        onLongPress.Invoke();
    }
}

void LongPressOrClickEventTrigger::OnPointerExit(engine::PointerEventData&) { isPointerDown = false; }

void LongPressOrClickEventTrigger::OnPointerUp(engine::PointerEventData&) {
    isPointerDown = false;
    onClickExit.Invoke();
}

void LongPressOrClickEventTrigger::OnPointerClick(engine::PointerEventData&) {
    if (!longPressTriggered) onClick.Invoke();
}
