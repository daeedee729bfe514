// Gestures: the fingers on the screen as behaviours see them, with finger-down, finger-held and
// finger-up events to subscribe to, and the movement of a set of fingers this frame.
//
//   void OnEnable() override  { engine().gestures().Subscribe(FingerEvent::Down, *this, [this](const Finger& f) { ... }); }
//   void OnDisable() override { engine().gestures().UnsubscribeAll(*this); }
//
// Built on Input's touches, after the event system has routed them (the input step of the
// frame): first every finger that went down this frame (Down), then every finger still touching
// (Held, every frame, the down frame included), then every finger lifted this frame (Up). A
// finger whose press a widget took (a button, a slider, a drag handler) is marked
// startedOverGui, so that a control that drags the world can leave it alone.
// The mouse is not a finger: the backends keep the two apart, and mouse controls read Input.
// Handlers run through Engine::Guard; a handler may unsubscribe (itself or others) while
// events are going out, and a destroyed behaviour is never called.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class Behaviour;

struct Finger {
    int index = 0;                           // the touch's finger id
    glm::vec2 startScreenPosition{0.0f};     // where it went down
    glm::vec2 lastScreenPosition{0.0f};      // at the end of the previous frame
    glm::vec2 screenPosition{0.0f};          // now
    bool down = false;                       // went down this frame
    bool set = false;                        // touching the screen (false in the frame it lifts)
    bool up = false;                         // lifted this frame
    bool startedOverGui = false;             // its press went to a widget

    glm::vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
};

enum class FingerEvent { Down, Held, Up };

class Gestures {
public:
    // Scaled deltas are in pixels of a screen this many pixels high, whatever the real height.
    static constexpr float kReferenceHeight = 960.0f;

    explicit Gestures(Engine& engine) : engine_(engine) {}

    // The input step: fingers from Input's touches, then the events.
    void Update();

    using Handler = std::function<void(const Finger&)>;
    void Subscribe(FingerEvent event, Behaviour& owner, Handler handler);
    void Unsubscribe(FingerEvent event, const Behaviour& owner);
    void UnsubscribeAll(const Behaviour& owner);
    size_t subscriberCount() const;

    // Fingers touching now and those lifted this frame, in the order they went down.
    const std::vector<Finger>& fingers() const { return fingers_; }
    // Fingers touching now, without those whose press a widget took when ignoreStartedOverGui;
    // empty when fewer than requiredCount remain.
    std::vector<const Finger*> GetFingers(bool ignoreStartedOverGui = false, int requiredCount = 0) const;
    // The mean movement of these fingers this frame, in screen pixels; (0, 0) for none.
    static glm::vec2 GetScreenDelta(const std::vector<const Finger*>& fingers);
    // The same in pixels of the reference screen (kReferenceHeight).
    glm::vec2 GetScaledDelta(const std::vector<const Finger*>& fingers) const;
    float scalingFactor() const;

private:
    struct Subscription {
        uint64_t id;
        FingerEvent event;
        Ref<Behaviour> owner;
        Handler handler;
    };
    void Send(FingerEvent event, const Finger& finger);

    Engine& engine_;
    std::vector<Finger> fingers_;
    std::vector<Subscription> subscriptions_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
