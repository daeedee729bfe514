/*
 * Turns the queue of pushed events into the state that can be read during one frame. BeginFrame
 * first drops whatever lasts a single frame, then replays the queue in order, updating held state,
 * presses, releases and pointer steps together. Held buttons, held keys and unfinished touches
 * carry over between calls. GetAxisRaw works from the held keys alone, while IsKeyName is a
 * separate check that the replay does not consult.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

bool IsKeyName(std::string_view name) {
    // Single letters are lower case; capitals come only from shifted text, never as keys.
    if (name.size() == 1) return name[0] > ' ' && name[0] < 127 && !(name[0] >= 'A' && name[0] <= 'Z');
    static const char* const kNamed[] = {
        "space", "escape", "return", "enter", "tab", "backspace", "delete", "insert", "home", "end", "page up",
        "page down", "left", "right", "up", "down", "left shift", "right shift", "left ctrl", "right ctrl",
        "left alt", "right alt", "[.]", "[+]", "[-]", "[*]", "[/]"};
    for (const char* known : kNamed)
        if (name == known) return true;
    // Keypad digits: "[5]" passes and "[a]" fails; the keypad's signs were matched in the list
    // above.
    if (name.size() == 3 && name[0] == '[' && name[2] == ']') return name[1] >= '0' && name[1] <= '9';
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        // "f12" reads as 1 * 10 + 2 = 12 and passes, "f13" is out of range, and the last test
        // refuses "f05", which would otherwise count as 5.
        return n >= 1 && n <= 12 && name[1] != '0';
    }
    return false;
}

void Input::BeginFrame() {
    down_ = {};
    up_ = {};
    keysDown_.clear();
    keysUp_.clear();
    wheel_ = glm::vec2(0.0f);
    // Taken before the replay, so mouseDelta() spans all the mouse events of this frame.
    previousMouse_ = mouse_;
    steps_.clear();
    // Touches that ended last frame are gone; the others are stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    std::vector<InputEvent> events;
    // The swap leaves the queue empty, so an event is applied in one frame only.
    events.swap(queue_);
    for (const auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::MouseMove:
                mouse_ = e.position;
                steps_.push_back({-1, PointerStep::What::Move, e.position, 0});
                break;
            case InputEvent::Kind::MouseDown: {
                // Keeps the index inside the three-button arrays: button 7 counts as 2.
                int b = Clamp(e.button);
                mouse_ = e.position;
                held_[size_t(b)] = true;
                // Kept apart from held_: a press and release in one frame leave held_ false but
                // both down_ and up_ true.
                down_[size_t(b)] = true;
                steps_.push_back({-1, PointerStep::What::Down, e.position, b});
                break;
            }
            case InputEvent::Kind::MouseUp: {
                int b = Clamp(e.button);
                mouse_ = e.position;
                held_[size_t(b)] = false;
                up_[size_t(b)] = true;
                steps_.push_back({-1, PointerStep::What::Up, e.position, b});
                break;
            }
            case InputEvent::Kind::Wheel: wheel_ += e.wheel; break;
            case InputEvent::Kind::KeyDown:
                // A repeated KeyDown for a key still held is not a new press.
                if (!keys_.count(e.key)) keysDown_.insert(e.key);
                keys_.insert(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                keys_.erase(e.key);
                keysUp_.insert(e.key);
                break;
            case InputEvent::Kind::TouchDown: {
                Touch t;
                t.fingerId = e.finger;
                t.position = e.position;
                t.phase = TouchPhase::Began;
                touches_.push_back(t);
                steps_.push_back({e.finger, PointerStep::What::Down, e.position, 0});
                break;
            }
            case InputEvent::Kind::TouchMove:
                for (auto& t : touches_) {
                    if (t.fingerId != e.finger) continue;
                    // Summed before the position is overwritten: moves from 10 to 14 to 20 give 4
                    // + 6 = 10.
                    t.deltaPosition += e.position - t.position;
                    t.position = e.position;
                    // A finger that lands and moves in one frame still reads as Began.
                    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                }
                steps_.push_back({e.finger, PointerStep::What::Move, e.position, 0});
                break;
            case InputEvent::Kind::TouchUp:
                for (auto& t : touches_) {
                    if (t.fingerId != e.finger) continue;
                    t.deltaPosition += e.position - t.position;
                    t.position = e.position;
                    // The touch stays listed as Ended for this frame; the next BeginFrame removes
                    // it.
                    t.phase = TouchPhase::Ended;
                }
                steps_.push_back({e.finger, PointerStep::What::Up, e.position, 0});
                break;
        }
    }
}

// Opposite keys cancel to 0, two keys for the same direction count once, and an unknown axis name
// gives 0.
float Input::GetAxisRaw(std::string_view axis) const {
    auto key = [&](const char* k) { return keys_.count(k) > 0; };
    float v = 0.0f;
    if (axis == "Horizontal") {
        if (key("d") || key("right")) v += 1.0f;
        if (key("a") || key("left")) v -= 1.0f;
    } else if (axis == "Vertical") {
        if (key("w") || key("up")) v += 1.0f;
        if (key("s") || key("down")) v -= 1.0f;
    }
    return v;
}

}  // namespace engine
