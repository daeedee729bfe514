/*
 * Moves values from a start to an end over time. Each factory builds a shared state with two
 * closures, begin to record the start value and apply to set the value for a given progress, and
 * hands it to Add. Update advances the states, eases their progress and drops the finished ones.
 * The returned Tween shares that state, so ease, completion and killing take effect through it.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

float ApplyEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InQuad: return t * t;
        // Two parabolas that meet at t = 0.5, where both give 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutCubic: { float u = t - 1.0f; return u * u * u + 1.0f; }
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1.0f;
            // Overshoots before settling: t = 0.5 gives about 1.09, and t = 1 gives exactly 1.
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
    }
    return t;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (s_) s_->complete = std::move(fn);
    return *this;
}
Tween& Tween::SetEase(Ease e) {
    if (s_) s_->ease = e;
    return *this;
}
void Tween::Kill() {
    // Only sets the flag: the value stays where it is, and a later Update skips the tween without
    // calling its completion function.
    if (s_) s_->done = true;
}

Tween Tweens::Add(std::shared_ptr<detail::TweenState> s) {
    // The start value is read now, when the tween is made, not at the first Update.
    s->begin();
    s->started = true;
    tweens_.push_back(s);
    return Tween(std::move(s));
}

Tween Tweens::MoveWorld(Transform& t, const glm::vec3& to, float duration) {
    auto s = std::make_shared<detail::TweenState>();
    s->target = Ref<Object>(&t);
    s->duration = duration;
    // Shared by both closures: begin writes it and apply reads it.
    auto from = std::make_shared<glm::vec3>();
    // Update checks target before each apply, so this plain pointer is not used once the transform
    // is gone.
    Transform* tp = &t;
    s->begin = [tp, from] { *from = tp->position(); };
    s->apply = [tp, from, to](float k) { tp->SetPosition(*from + (to - *from) * k); };
    return Add(std::move(s));
}

Tween Tweens::MoveLocalY(Transform& t, float y, float duration) {
    auto s = std::make_shared<detail::TweenState>();
    s->target = Ref<Object>(&t);
    s->duration = duration;
    auto from = std::make_shared<float>();
    Transform* tp = &t;
    s->begin = [tp, from] { *from = tp->localPosition().y; };
    s->apply = [tp, from, y](float k) {
        // Reads the position afresh each time, so x and z can be changed by other code meanwhile.
        glm::vec3 p = tp->localPosition();
        p.y = *from + (y - *from) * k;
        tp->SetLocalPosition(p);
    };
    return Add(std::move(s));
}

Tween Tweens::RotateLocal(Transform& t, const glm::vec3& eulerTo, float duration) {
    auto s = std::make_shared<detail::TweenState>();
    s->target = Ref<Object>(&t);
    s->duration = duration;
    auto from = std::make_shared<glm::quat>();
    glm::quat to = EulerToQuat(eulerTo);
    Transform* tp = &t;
    s->begin = [tp, from] { *from = tp->localRotation(); };
    // Slerp takes the shorter way round: from 0 to 270 degrees about y it turns 90 degrees
    // backwards.
    s->apply = [tp, from, to](float k) { tp->SetLocalRotation(glm::slerp(*from, to, k)); };
    return Add(std::move(s));
}

Tween Tweens::Float(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
    auto s = std::make_shared<detail::TweenState>();
    s->target = std::move(target);
    s->duration = duration;
    auto from = std::make_shared<float>();
    s->begin = [get, from] { *from = get(); };
    s->apply = [set, from, to](float k) { set(*from + (to - *from) * k); };
    return Add(std::move(s));
}

Tween Tweens::Int(Ref<Object> target, std::function<int()> get, std::function<void(int)> set, int to,
                  float duration) {
    auto s = std::make_shared<detail::TweenState>();
    s->target = std::move(target);
    s->duration = duration;
    auto from = std::make_shared<int>();
    s->begin = [get, from] { *from = get(); };
    s->apply = [set, from, to](float k) {
        set(int(std::lround(double(*from) + double(to - *from) * double(k))));
    };
    return Add(std::move(s));
}

void Tweens::Update(float dt) {
    // Tweens added by a callback during the pass lie beyond n and first advance in the next
    // Update.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, which keeps the state alive if a callback makes the list grow.
        auto s = tweens_[i];
        if (s->done) continue;
        if (!s->target) { s->done = true; continue; }  // its object is gone: end quietly
        s->elapsed += dt;
        // Rounding of the summed frame times must not cost a tween an extra frame.
        bool finished = s->duration <= 0.0f || s->elapsed + 1e-5f >= s->duration;
        // A duration of 0 or less counts as finished, so it is never divided by; 0.5 s of 2 s
        // gives 0.25.
        float k = finished ? 1.0f : s->elapsed / s->duration;
        try {
            s->apply(finished ? 1.0f : ApplyEase(s->ease, k));
            if (finished) {
                // Set before the callback, so running() called from there no longer counts this
                // tween.
                s->done = true;
                if (s->complete) s->complete();
            }
        } catch (const std::exception& e) {
            s->done = true;
            log::Error(std::string("tween: ") + e.what());
        }
    }
    // Removal waits until the pass is over, so the indices above stay valid.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& s) { return s->done; }), tweens_.end());
}

size_t Tweens::running() const {
    size_t n = 0;
    for (auto& s : tweens_) n += s->done ? 0 : 1;
    return n;
}

}  // namespace engine
