// UIBase: the behaviour at the root of every window. It fixes the order in which a window is set
// up when the window manager opens it and torn down when it closes it, and subscribes the window
// to its interest list for exactly the time it is open.
//
// Opening: OnMemberVars, SetInterestNotify, Init, subscribe, Ready. Closing: unsubscribe,
// OnClear, OnMemberVars. A window is a layout class (finds its widgets in Init) and a logic class
// derived from it (the other hooks; by convention its Ready calls OnInitEvent, then
// OnInitContext).
#pragma once

#include <optional>
#include <vector>

#include "core/CLIENT_NOTIFI_ID.h"
#include "core/NotifyArgs.h"
#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

class UIBase : public engine::Behaviour {
public:
    // The layer the window goes to; documents set it as "CustomFlag": 1 (back), 2, 3 (front);
    // any other number is an error of the layout.
    Core::UIManager::RootFlag CustomFlag = Core::UIManager::RootFlag::BACK;
    void VisitFields(engine::FieldVisitor& f) override;

    void WakeUp();
    void Sleep();
    void Show();
    void Hide();

    virtual void SetInterestNotify() {}
    virtual void Init() {}
    virtual void Ready() {}
    virtual void OnClear() {}
    virtual void OnMemberVars() {}
    virtual void HandleNotification(const NotifyArgs& args) { (void)args; }
    // Whether the window now lies over the play, so that a running level pauses under it (a
    // question, a settings panel). Most windows never do.
    virtual bool CoversPlay() const { return false; }

protected:
    // The interest list; absent until SetInterestNotify sets it (a window without one cannot open).
    std::optional<std::vector<CLIENT_NOTIFI_ID>> mNotificationList;

private:
    void Subscribe();
    void Unsubscribe();
};

}  // namespace Quillon::UI
