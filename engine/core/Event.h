// Event: a list of listeners that widgets and behaviours fire (a button's click, a slider's
// value change). Listeners are called in the order they were added; one added or removed while
// the event fires takes effect from the next firing.
#pragma once

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) {
        auto copy = listeners_;
        for (auto& l : copy) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
