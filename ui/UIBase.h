// UIBase: the behaviour at the root of every window. It fixes the order in which a window is set
// up when the window manager opens it and torn down when it closes it, and subscribes the window
// to its interest list for exactly the time it is open.
//
// Opening: OnMemberVars, SetInterestNotify, Init, subscribe, Ready. Closing: unsubscribe,
// OnClear, OnMemberVars. A window is a layout class (finds its widgets in Init; holds the window's
// name, kWindowName) and a logic class derived from it (the other hooks; by convention its Ready
// calls OnInitEvent, then OnInitContext), registered by one line (ui/Windows.h).
#pragma once

#include <optional>
#include <vector>

#include "core/CLIENT_NOTIFI_ID.h"
#include "core/NotifyArgs.h"
#include "engine/core/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "ui/UIManager.h"

namespace engine {
class Button;
}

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
    // Esc on the desktop, when this is the topmost open window: true when the window took it (it
    // was left by its own close or leave button, or asked first), false to pass it on to the
    // window below. Windows that cannot be left (hints, tips, loading) keep this default.
    virtual bool OnEsc() { return false; }

    // A click on the button as a finger at its centre would make one: nothing when it is not
    // shown, refused by the button itself while it is disabled. True when it was there to click.
    static bool ClickAsFinger(engine::Button* button);

protected:
    // The interest list; absent until SetInterestNotify sets it (a window without one cannot open).
    std::optional<std::vector<CLIENT_NOTIFI_ID>> mNotificationList;

private:
    void Subscribe();
    void Unsubscribe();
};

}  // namespace Quillon::UI
