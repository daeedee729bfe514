/*
 * Keeps a list of fingers across frames from Input's touches and calls the subscribed handlers
 * about them. Update has to run after Input::BeginFrame and after the UI has taken its presses,
 * because it reads both; it finishes fingers_ before it sends anything, so a handler sees the
 * whole frame's state. Send walks subscriptions_, which handlers may edit meanwhile. The query
 * methods read fingers_ as the last Update left it.
 */
#include "engine/input/Gestures.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Gestures::Update() {
    // A lifted finger stays listed for the frame in which its Up goes out, and is dropped at the
    // start of the next.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.up; }),
                   fingers_.end());
    for (Finger& f : fingers_) {
        f.down = false;
        f.lastScreenPosition = f.screenPosition;
    }
    // Covers the old fingers only. The search below skips entries that are down, so a match is an
    // old finger and its index fits.
    std::vector<bool> seen(fingers_.size(), false);
    for (const Touch& t : engine_.input().touches()) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // Skipping lifted entries gives an id that ends and begins again in one frame a new Finger
        // instead of reviving the old one.
        auto it = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.index == t.fingerId && !f.up && !f.down; });
        if (it == fingers_.end()) {
            // New this frame (perhaps lifted in the same frame: a quick tap is down and up at once).
            Finger f;
            f.index = t.fingerId;
            // Input sums deltaPosition from the press onward, so subtracting it gives the press
            // point: pressed at (100, 50) and already at (110, 50), the finger starts at (100, 50)
            // and ScreenDelta is (10, 0).
            f.startScreenPosition = t.position - t.deltaPosition;
            f.lastScreenPosition = f.startScreenPosition;
            f.screenPosition = t.position;
            f.down = true;
            // A tap that is over within the frame sends Down and Up but no Held.
            f.set = !ended;
            f.up = ended;
            f.startedOverGui = engine_.ui().PointerPressTaken(t.fingerId);
            fingers_.push_back(f);
            continue;
        }
        seen[size_t(it - fingers_.begin())] = true;
        it->screenPosition = t.position;
        if (ended) {
            it->set = false;
            it->up = true;
        }
    }
    // A finger that Input no longer has is lifted too.
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i] && !fingers_[i].up) {
            fingers_[i].set = false;
            fingers_[i].up = true;
        }

    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].down) Send(FingerEvent::Down, fingers_[i]);
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].set) Send(FingerEvent::Held, fingers_[i]);
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].up) Send(FingerEvent::Up, fingers_[i]);
}

void Gestures::Subscribe(FingerEvent event, Behaviour& owner, Handler handler) {
    subscriptions_.push_back({nextId_++, event, Ref<Behaviour>(&owner), std::move(handler)});
}

void Gestures::Unsubscribe(FingerEvent event, const Behaviour& owner) {
    subscriptions_.erase(std::remove_if(subscriptions_.begin(), subscriptions_.end(),
                                        [&](const Subscription& s) { return s.event == event && s.owner.raw() == &owner; }),
                         subscriptions_.end());
}

void Gestures::UnsubscribeAll(const Behaviour& owner) {
    subscriptions_.erase(std::remove_if(subscriptions_.begin(), subscriptions_.end(),
                                        [&](const Subscription& s) { return s.owner.raw() == &owner; }),
                         subscriptions_.end());
}

size_t Gestures::subscriberCount() const {
    // Entries of destroyed owners linger until the next Send, so they are not counted.
    return size_t(std::count_if(subscriptions_.begin(), subscriptions_.end(),
                                [](const Subscription& s) { return bool(s.owner); }));
}

void Gestures::Send(FingerEvent event, const Finger& finger) {
    // Destroyed owners drop out here; the walk is over a copy, each entry checked again before
    // its call, so a handler may unsubscribe anyone.
    subscriptions_.erase(std::remove_if(subscriptions_.begin(), subscriptions_.end(),
                                        [](const Subscription& s) { return !s.owner; }),
                         subscriptions_.end());
    // A handler subscribed during this walk is not in the copy and first hears a later Send.
    std::vector<Subscription> now;
    for (const Subscription& s : subscriptions_)
        if (s.event == event) now.push_back(s);
    const char* hook = event == FingerEvent::Down ? "OnFingerDown" : event == FingerEvent::Held ? "OnFingerHeld" : "OnFingerUp";
    for (const Subscription& s : now) {
        // Matched by id, since erasing shifts positions and one owner may hold several
        // subscriptions.
        bool still = std::any_of(subscriptions_.begin(), subscriptions_.end(),
                                 [&](const Subscription& x) { return x.id == s.id; });
        Behaviour* owner = s.owner.get();
        if (!still || !owner) continue;
        engine_.Guard(hook, *owner, [&] { s.handler(finger); });
    }
}

// The pointers lead into fingers_ and hold only until the next Update, which erases and appends.
std::vector<const Finger*> Gestures::GetFingers(bool ignoreStartedOverGui, int requiredCount) const {
    std::vector<const Finger*> out;
    for (const Finger& f : fingers_)
        if (f.set && !(ignoreStartedOverGui && f.startedOverGui)) out.push_back(&f);
    if (int(out.size()) < requiredCount) out.clear();
    return out;
}

// Opposite movements cancel: (10, 0) and (-10, 0) give (0, 0).
glm::vec2 Gestures::GetScreenDelta(const std::vector<const Finger*>& fingers) {
    if (fingers.empty()) return glm::vec2(0.0f);
    glm::vec2 sum(0.0f);
    for (const Finger* f : fingers) sum += f->ScreenDelta();
    return sum / float(fingers.size());
}

glm::vec2 Gestures::GetScaledDelta(const std::vector<const Finger*>& fingers) const {
    return GetScreenDelta(fingers) * scalingFactor();
}

float Gestures::scalingFactor() const {
    // On a screen 1920 high the factor is 0.5, so 100 pixels count as 50. A height of 0 is taken
    // as 1 to avoid dividing by zero.
    int h = engine_.platform().screenHeight();
    return kReferenceHeight / float(h > 0 ? h : 1);
}

}  // namespace engine
