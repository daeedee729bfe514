// Tweens: values moved toward a target over a duration of scaled game time, with one default ease
// (out-quad) used everywhere. A tween whose target object is destroyed ends quietly; a new tween
// on the same value does not cancel an older one (both write, the later one from where it starts).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack, OutCubic };
float ApplyEase(Ease e, float t);
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace detail {
struct TweenState {
    Ref<Object> target;
    float duration = 0, elapsed = 0;
    Ease ease = kDefaultEase;
    bool started = false, done = false;
    std::function<void()> begin;           // captures the start value
    std::function<void(float)> apply;      // eased progress 0..1
    std::function<void()> complete;
};
}  // namespace detail

// A handle to a running tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetEase(Ease e);
    void Kill();
    bool active() const { return s_ && !s_->done; }

private:
    std::shared_ptr<detail::TweenState> s_;
};

class Tweens {
public:
    Tween MoveWorld(Transform& t, const glm::vec3& to, float duration);
    Tween MoveLocalY(Transform& t, float y, float duration);
    // Local rotation toward Euler degrees, along the shortest arc.
    Tween RotateLocal(Transform& t, const glm::vec3& eulerTo, float duration);
    // A float or int reached through a getter and setter; target tells when to stop quietly.
    Tween Float(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float to,
                float duration);
    Tween Int(Ref<Object> target, std::function<int()> get, std::function<void(int)> set, int to,
              float duration);

    // Called by the frame loop with the scaled frame time.
    void Update(float dt);
    size_t running() const;
    void Clear() { tweens_.clear(); }

private:
    Tween Add(std::shared_ptr<detail::TweenState> s);
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
