// HeadlessBackend: no window, no sound device; every frame is the same fixed step.
#pragma once

#include "engine/backend/Backend.h"

namespace engine {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(double step = 1.0 / 60.0) : step_(step) {}
    const char* name() const override { return "headless"; }
    void PollEvents(Engine&) override {}
    double NextFrameStep(Engine&) override { return step_; }
    double step() const { return step_; }

private:
    double step_;
};

}  // namespace engine
