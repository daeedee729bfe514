// Physics: trigger contacts between volumes and ray casts (the frame loop's contact step).
#pragma once

namespace engine {

class Engine;

class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();
    // The contact step: begins and ends contacts of trigger pairs.
    void Step();

private:
    Engine& engine_;
};

}  // namespace engine
