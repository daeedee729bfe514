/*
 * Finds widgets by path and wires handlers to them for the windows. The two halves treat absence
 * differently: a look-up hands back null, while attaching a handler to a null button, slider,
 * toggle or object throws MissingObjectError. So a wrong path given to GetButton is only logged,
 * and the error comes when the result reaches AddButtonClick. The class holds no state of its own;
 * the handlers live in the widgets.
 */
#include "ui/UIHelper.h"

#include "core/ExNotify.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/AudioManager.h"
#include "ui/LongPressOrClickEventTrigger.h"
#include "ui/UIManager.h"

namespace Quillon::UI {

namespace {
template <class W>
W* Widget(engine::GameObject* obj, const std::string& path) {
    engine::GameObject* g = UIHelper::GetObject(obj, path);
    return g ? g->GetComponent<W>() : nullptr;
}

// Both press-and-hold calls come through here, so the long-press and release handlers of one
// object share a single trigger whichever is attached first.
LongPressOrClickEventTrigger& Trigger(engine::GameObject* obj) {
    if (!obj) throw engine::MissingObjectError("the press-and-hold widget needs an object");
    auto* t = obj->GetComponent<LongPressOrClickEventTrigger>();
    return t ? *t : obj->AddComponent<LongPressOrClickEventTrigger>();
}
}  // namespace

void UIHelper::AddButtonClick(engine::Button* button, std::function<void()> func) {
    if (!button) throw engine::MissingObjectError("AddButtonClick: the button is absent");
    // Without this, binding a button a second time would keep the old handler and add another
    // click sound.
    button->onClick.RemoveAllListeners();
    // Every button answers its tap with the click sound, before it acts.
    button->onClick.AddListener([] {
        // The audio manager is looked up at each tap, not when the button is bound. If there is
        // none, the tap is silent and func still runs.
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->UiButton);
    });
    button->onClick.AddListener(std::move(func));
}

void UIHelper::AddSliderEvent(engine::Slider* slider, std::function<void(float)> func) {
    if (!slider) throw engine::MissingObjectError("AddSliderEvent: the slider is absent");
    slider->onValueChanged.AddListener(std::move(func));
}

// Handlers add up here: attaching the same one twice makes it run twice for each long press.
void UIHelper::AddLongPressOrClickEvent(engine::GameObject* obj, std::function<void()> func) {
    Trigger(obj).onLongPress.AddListener(std::move(func));
}

void UIHelper::AddLongPressExitEvent(engine::GameObject* obj, std::function<void()> func) {
    Trigger(obj).onClickExit.AddListener(std::move(func));
}

void UIHelper::AddToggleClick(engine::Toggle* toggle, std::function<void(engine::Toggle*, bool)> func) {
    if (!toggle) throw engine::MissingObjectError("AddToggleClick: the toggle is absent");
    toggle->onValueChanged.RemoveAllListeners();
    // The plain pointer is kept in the toggle's own listener list, so func learns which toggle
    // changed without a look-up.
    toggle->onValueChanged.AddListener([toggle, func = std::move(func)](bool on) { func(toggle, on); });
}

engine::GameObject* UIHelper::GetObject(engine::GameObject* obj, const std::string& path) {
    if (!obj) {
        engine::log::Info("//// 父节点为空: " + path);
        return nullptr;
    }
    engine::Transform* t = obj->transform().Find(path);
    if (!t) {
        engine::log::Warning("//// 不存在请检查，界面名称:" + path);
        return nullptr;
    }
    return &t->gameObject();
}

engine::Button* UIHelper::GetButton(engine::GameObject* obj, const std::string& path) { return Widget<engine::Button>(obj, path); }
engine::Image* UIHelper::GetImage(engine::GameObject* obj, const std::string& path) { return Widget<engine::Image>(obj, path); }
engine::RawImage* UIHelper::GetRawImage(engine::GameObject* obj, const std::string& path) {
    return Widget<engine::RawImage>(obj, path);
}
engine::Text* UIHelper::GetText(engine::GameObject* obj, const std::string& path) { return Widget<engine::Text>(obj, path); }
engine::RectTransform* UIHelper::GetRectTransform(engine::GameObject* obj, const std::string& path) {
    return Widget<engine::RectTransform>(obj, path);
}
engine::SkeletonGraphic* UIHelper::GetSkeletonGraphic(engine::GameObject* obj, const std::string& path) {
    return Widget<engine::SkeletonGraphic>(obj, path);
}

// Order matters when an element may be absent: with true and {a, nullptr, b}, a is switched on,
// the null ends the call and b keeps its state.
void UIHelper::SetActive(bool status, std::initializer_list<Target> objects) {
    for (const Target& t : objects) {
        engine::GameObject* g = t.object ? t.object : (t.component ? &t.component->gameObject() : nullptr);
        if (!g) {
            engine::log::Info("//// 对象为空");
            return;
        }
        g->SetActive(status);
    }
}

// A negative layer number from Define leaves all objects as they were. The active test covers
// children only: obj itself is moved even when inactive, but an inactive child is skipped with
// everything below it.
void UIHelper::SetLayer(engine::GameObject* obj, const std::string& layerName) {
    if (!obj) return;
    int layer = obj->engine().layers().Define(layerName);
    if (layer < 0) return;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(engine::GameObject&)> apply = [&](engine::GameObject& g) {
        g.SetLayer(layer);
        for (engine::Transform* c : g.transform().children())
            if (c->gameObject().activeSelf()) apply(c->gameObject());
    };
    apply(*obj);
}

// The window must be open first: opening subscribes it, and a notification sent earlier would not
// reach it. If the open throws, nothing is sent.
void UIHelper::ShowTips(const std::string& tips) {
    Core::UIManager::Instance().OpenWndBy("TipWnd");
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::TIP_OPEN, tips);
}

}  // namespace Quillon::UI
