// DelayDestroy: destroys its object `delay` seconds of game time after Init (or after it first
// runs, for one placed on a model with its delay set), calling the callback first. Effects and
// the level-complete celebration get one.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class DelayDestroy : public engine::Behaviour {
public:
    float delay = 1.0f;
    std::function<void()> callback;

    void VisitFields(engine::FieldVisitor& f) override;
    void Init(float delay, std::function<void()> callback);

protected:
    void OnStart() override;
    void OnDestroy() override { callback = nullptr; }

private:
    engine::Sequence Countdown(float seconds);
    bool mCounting = false;
};
