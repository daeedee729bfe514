// UIHelper: what windows use to find their widgets by path (below a given object, inactive
// children included), to attach handlers, to switch objects on and off, and to pop up a tip.
//
// Look-ups never fail: an absent object logs "//// 父节点为空: " and the path; a path with nothing
// at its end logs the warning "//// 不存在请检查，界面名称:" and the path; a found object without the
// widget returns absent quietly.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace engine {
class Button;
class Component;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class SkeletonGraphic;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace Quillon::UI {

class UIHelper {
public:
    // Replaces every click listener of the button with func, after the click sound.
    static void AddButtonClick(engine::Button* button, std::function<void()> func);
    // Adds func to the slider's value-changed listeners (earlier ones stay).
    static void AddSliderEvent(engine::Slider* slider, std::function<void(float)> func);
    // The press-and-hold widget on obj (attached if there is none): func on its long press.
    static void AddLongPressOrClickEvent(engine::GameObject* obj, std::function<void()> func);
    // The same widget: func on every release.
    static void AddLongPressExitEvent(engine::GameObject* obj, std::function<void()> func);
    // Replaces every listener of the toggle with func(toggle, newValue).
    static void AddToggleClick(engine::Toggle* toggle, std::function<void(engine::Toggle*, bool)> func);

    static engine::Button* GetButton(engine::GameObject* obj, const std::string& path);
    static engine::Image* GetImage(engine::GameObject* obj, const std::string& path);
    static engine::RawImage* GetRawImage(engine::GameObject* obj, const std::string& path);
    static engine::Text* GetText(engine::GameObject* obj, const std::string& path);
    static engine::RectTransform* GetRectTransform(engine::GameObject* obj, const std::string& path);
    static engine::SkeletonGraphic* GetSkeletonGraphic(engine::GameObject* obj, const std::string& path);
    // The object at path below obj, with the same log lines; absent when there is none.
    static engine::GameObject* GetObject(engine::GameObject* obj, const std::string& path);

    // An element of SetActive: a scene object, or a behaviour or widget (its object is switched).
    struct Target {
        Target(engine::GameObject* g) : object(g) {}
        Target(engine::Component* c) : component(c) {}
        Target(std::nullptr_t) {}
        engine::GameObject* object = nullptr;
        engine::Component* component = nullptr;
    };
    // Sets each element active (or not) in order; stops at the first absent one, logging
    // "//// 对象为空" (the elements before it stay changed).
    static void SetActive(bool status, std::initializer_list<Target> objects);
    // Puts obj and its active descendants on the layer of that name.
    static void SetLayer(engine::GameObject* obj, const std::string& layerName);

    // Opens "TipWnd", then sends TIP_OPEN with the text.
    static void ShowTips(const std::string& tips);
};

}  // namespace Quillon::UI
