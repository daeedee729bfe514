#include "workshop/DelayDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/FieldVisitor.h"

void DelayDestroy::VisitFields(engine::FieldVisitor& f) { f.Float("delay", delay); }

void DelayDestroy::Init(float seconds, std::function<void()> then) {
    delay = seconds;
    callback = std::move(then);
    StartSequence(Countdown(seconds));
}

// A behaviour placed on a model with its delay set works without Init; Init's own countdown,
// started when the behaviour was attached, ends first.
void DelayDestroy::OnStart() { StartSequence(Countdown(delay)); }

engine::Sequence DelayDestroy::Countdown(float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (mCounting) co_return;  // the other countdown got there first
    mCounting = true;
    if (callback) {
        auto then = callback;
        then();
    }
    engine().Destroy(&gameObject());
}
