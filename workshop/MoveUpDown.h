// MoveUpDown: moves its object up and down between two world heights, a small state machine
// driven by SetDir(): from rest it runs down first; each time it drops below fEndY it turns up
// and calls the agent; each time it rises above fStartY it turns down; a second SetDir() sends it
// up until it is above fStartY, where it rests. It moves along its own forward axis, which is
// expected to point up in the world. While the game is paused nothing moves.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace Quillon::Logic {

class MoveUpDown : public engine::Behaviour {
public:
    enum Dir : int32_t { Dir_None = 0, Dir_Up = 1, Dir_Down = 2, Dir_Reset = 3 };

    float fSpeed = 10.0f;   // units per second, both ways
    float fStartY = 2.5f;   // top (world y)
    float fEndY = 0.9f;     // bottom (world y)

    void VisitFields(engine::FieldVisitor& f) override;

    void SetAgent(std::function<void()> agent) { actAgent = std::move(agent); }
    // None -> Down (start); Up or Down -> Reset (back up, then rest); Reset stays.
    void SetDir();
    Dir dir() const { return eDir; }

protected:
    void OnFrame(float dt) override;

private:
    bool MoveUp(float dt);    // true when the run has ended (above fStartY)
    bool MoveDown(float dt);  // true when the run has ended (below fEndY)

    Dir eDir = Dir_None;
    std::function<void()> actAgent;
};

}  // namespace Quillon::Logic
