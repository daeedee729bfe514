// Input: mouse, wheel, keys, the "Horizontal" and "Vertical" axes and touches, as seen during one
// frame. Backends and scripts push events; the frame loop applies them at the start of the frame.
//
// Screen points are pixels of the game's screen (the letter-boxed area of the window), with the
// origin at the bottom-left corner and y up.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Whether a key of that name exists: the names of InputEvent::key ("a" ... "z", "0" ... "9",
// "space", "escape", "return", "enter", "tab", "backspace", "delete", "insert", "home", "end",
// "page up", "page down", the arrows "left" "right" "up" "down", "left shift" ... "right alt",
// "f1" ... "f12", the keypad's "[0]" ... "[9]" "[.]" "[+]" "[-]" "[*]" "[/]", and any other
// printable character, one at a time).
bool IsKeyName(std::string_view name);

struct InputEvent {
    enum class Kind { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp };
    Kind kind = Kind::MouseMove;
    glm::vec2 position{0.0f};  // screen point (mouse, touch)
    glm::vec2 wheel{0.0f};
    int button = 0;            // 0 left, 1 right, 2 middle
    int finger = 0;
    std::string key;           // lower-case names: "a", "space", "escape", "left", "up", ...
};

class Input {
public:
    // Queues an event for the next frame's input step.
    void Push(const InputEvent& e) { queue_.push_back(e); }
    // Applies the queued events (the frame loop's input step).
    void BeginFrame();

    bool GetMouseButton(int button) const { return held_[Clamp(button)]; }
    bool GetMouseButtonDown(int button) const { return down_[Clamp(button)]; }
    bool GetMouseButtonUp(int button) const { return up_[Clamp(button)]; }
    glm::vec2 mousePosition() const { return mouse_; }
    glm::vec2 mouseDelta() const { return mouse_ - previousMouse_; }
    glm::vec2 mouseScrollDelta() const { return wheel_; }

    bool GetKey(std::string_view name) const { return keys_.count(std::string(name)) > 0; }
    bool GetKeyDown(std::string_view name) const { return keysDown_.count(std::string(name)) > 0; }
    bool GetKeyUp(std::string_view name) const { return keysUp_.count(std::string(name)) > 0; }
    // "Horizontal": a/d or left/right; "Vertical": s/w or down/up. -1, 0 or 1.
    float GetAxisRaw(std::string_view axis) const;

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }

    // Pointer presses and releases of this frame, in the order they happened; the event system
    // reads them so that a press and release within one frame are both seen.
    struct PointerStep {
        int pointerId;  // -1 mouse, or the finger id
        enum class What { Down, Up, Move } what;
        glm::vec2 position;
        int button;
    };
    const std::vector<PointerStep>& pointerSteps() const { return steps_; }

private:
    static int Clamp(int b) { return b < 0 ? 0 : (b > 2 ? 2 : b); }
    std::vector<InputEvent> queue_;
    std::array<bool, 3> held_{}, down_{}, up_{};
    glm::vec2 mouse_{0.0f}, previousMouse_{0.0f}, wheel_{0.0f};
    std::unordered_set<std::string> keys_, keysDown_, keysUp_;
    std::vector<Touch> touches_;
    std::vector<PointerStep> steps_;
};

}  // namespace engine
