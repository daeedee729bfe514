/*
 * Runs a window's life cycle around its notifications: WakeUp sets the window up and subscribes
 * it, Show and Hide switch only the subscription, and Sleep ends it and clears the window.
 * SetInterestNotify must have set mNotificationList before Subscribe runs.
 */
#include "ui/UIBase.h"

#include <stdexcept>

#include "core/NotifyList.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"

namespace Quillon::UI {

void UIBase::VisitFields(engine::FieldVisitor& f) {
    f.Enum("CustomFlag", CustomFlag);
    if (!Core::UIManager::IsRootFlag(CustomFlag))
        throw std::invalid_argument("field \"CustomFlag\": " + std::to_string(int(CustomFlag)) +
                                    " is no window layer (1 back, 2 middle, 3 front)");
}

// Hands a made-up click at the button's centre straight to OnPointerClick, with no press or
// release events; true means the click was delivered, not that the button acted on it.
bool UIBase::ClickAsFinger(engine::Button* button) {
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    engine::GameObject& g = button->gameObject();
    engine::PointerEventData e;
    e.pointerId = -100;  // no mouse button and no finger has this id
    if (auto* rect = g.GetComponent<engine::RectTransform>()) engine::RectTransformUtility::ScreenCenter(*rect, e.position);
    e.pressPosition = e.position;
    e.eligibleForClick = true;
    e.pointerEnter = &g;
    e.pointerPress = &g;
    button->OnPointerClick(e);
    return true;
}

void UIBase::WakeUp() {
    OnMemberVars();
    SetInterestNotify();
    Init();
    Subscribe();
    Ready();
}

void UIBase::Sleep() {
    // Comes first so that clearing does not run while the window is still subscribed.
    Unsubscribe();
    OnClear();
    OnMemberVars();
}

void UIBase::Show() { Subscribe(); }
void UIBase::Hide() { Unsubscribe(); }

void UIBase::Subscribe() {
    if (!mNotificationList)
        throw std::runtime_error("window \"" + gameObject().name() + "\" has no interest list (SetInterestNotify set none)");
    // A window registered already is not registered twice: the bus keeps one subscription.
    NotifyList(*mNotificationList).Subscribe(this, &UIBase::HandleNotification);
}

void UIBase::Unsubscribe() {
    // Unlike Subscribe this accepts a missing list, so a window without one can still be hidden or
    // put to sleep.
    if (!mNotificationList) return;
    NotifyList(*mNotificationList).Unsubscribe(this);
}

}  // namespace Quillon::UI
