/*
 * Runs the object between its two heights: SetDir requests a change, and OnFrame moves and
 * switches state when a run reports its end.
 */
#include "workshop/MoveUpDown.h"

#include "engine/core/Transform.h"
#include "engine/scene/FieldVisitor.h"

namespace Quillon::Logic {

void MoveUpDown::VisitFields(engine::FieldVisitor& f) {
    f.Float("fSpeed", fSpeed);
    f.Float("fStartY", fStartY);
    f.Float("fEndY", fEndY);
}

void MoveUpDown::SetDir() {
    switch (eDir) {
        case Dir_None: eDir = Dir_Down; break;
        case Dir_Up:
        case Dir_Down: eDir = Dir_Reset; break;
        case Dir_Reset: break;
    }
}

bool MoveUpDown::MoveUp(float dt) {
    transform().Translate(glm::vec3(0.0f, 0.0f, 1.0f) * fSpeed * dt, engine::Space::Self);
    return transform().position().y > fStartY;
}

bool MoveUpDown::MoveDown(float dt) {
    transform().Translate(glm::vec3(0.0f, 0.0f, -1.0f) * fSpeed * dt, engine::Space::Self);
    return transform().position().y < fEndY;
}

void MoveUpDown::OnFrame(float dt) {
    switch (eDir) {
        case Dir_None: break;
        case Dir_Up:
            if (MoveUp(dt)) eDir = Dir_Down;
            break;
        case Dir_Down:
            if (MoveDown(dt)) {
                // The state changes before the agent is called, so a SetDir() made inside the
                // agent is not overwritten.
                eDir = Dir_Up;
                if (actAgent) actAgent();
            }
            break;
        case Dir_Reset:
            if (MoveUp(dt)) eDir = Dir_None;
            break;
    }
}

}  // namespace Quillon::Logic
