/*
 * Moves a board plate by tweens and keeps the counters that decide the direction of its next move.
 * Turns and row steps are accepted only while CommonData's IsCanMove is set and no earlier one is
 * running; they go through DoMoveTransform, which announces the move and holds back isCan_Punch
 * until it is done. A turn then continues through two delayed calls, Turn and TurnEndToVerMove.
 * HorizontalMove stands apart: it checks only the stage's sideways limit and announces nothing. In
 * each move the collider parent gets the same target as the plate.
 */
#include "workshop/MouseCube.h"

#include <stdexcept>

#include "core/CommonData.h"
#include "core/Const.h"
#include "core/ExNotify.h"
#include "data/StageProxy.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldVisitor.h"

namespace {

constexpr float kAnnouncedMove = 0.1f;  // a row step or a turn's shift
constexpr float kTurnStep = 0.01f;      // the half turn, then the turn's row step

// Looked up on each call, so a move uses the row of the stage that is current at that moment. A
// missing row throws, and callers need no null check.
const PStage& StageRow() {
    const PStage* row = StageProxy::Instance().GetStageData();
    if (!row) throw std::runtime_error("the board mover: there is no stage row " + std::to_string(StageProxy::Instance().Stage()));
    return *row;
}

// Kind 4 falls to the default; DoMoveTransform keeps values outside 1 to 4 from getting here.
CLIENT_NOTIFI_ID KindId(int kind) {
    switch (kind) {
        case 1: return CLIENT_NOTIFI_ID::WORKSHOP_LEFT_M0VE;
        case 2: return CLIENT_NOTIFI_ID::WORKSHOP_RIGHT_M0VE;
        case 3: return CLIENT_NOTIFI_ID::WORKSHOP_UP_M0VE;
        default: return CLIENT_NOTIFI_ID::WORKSHOP_DOWN_M0VE;
    }
}

}  // namespace

void MouseCube::VisitFields(engine::FieldVisitor& f) { f.Int("special", special); }

void MouseCube::OnEnable() {
    auto& bus = ExNotify::Instance();
    bus.RegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, this, &MouseCube::HandleNotification);
    bus.RegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_END_M0VE, this, &MouseCube::HandleNotification);
}

void MouseCube::OnDisable() {
    auto& bus = ExNotify::Instance();
    bus.UnRegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH, this);
    bus.UnRegisterNotify(CLIENT_NOTIFI_ID::WORKSHOP_END_M0VE, this);
}

void MouseCube::OnStart() {
    // The collider parent is a sibling of the plate, found through the board root. If it is absent
    // the reference stays empty and the moves shift the plate alone.
    if (engine::GameObject* root = gameObject().ParentObject())
        if (engine::Transform* t = root->transform().Find("ColliderParent")) tfColliderParent = &t->gameObject();
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    // A mover on an object without a mesh renderer needs no board material, so the press row is
    // not looked up for it.
    if (!renderer) return;
    int id = Quillon::Core::UserManager::Instance().Owner().usedPunchId;
    const PPunch* row = Quillon::Core::TableManager::Instance().GetPPunchByKey(id);
    if (!row) throw std::runtime_error("the board mover: there is no press row " + std::to_string(id));
    std::string path = std::string(Quillon::Core::Const::SPRITE_CUBE_MATER) + "/" + row->mater_cube;
    auto material = engine().resources().Load<engine::Material>(path);
    if (!material) throw std::runtime_error("the board mover: there is no board material " + path);
    renderer->SetSharedMaterial(std::move(material));
}

void MouseCube::HandleNotification(const NotifyArgs& args) {
    switch (args.NotifyID) {
        case CLIENT_NOTIFI_ID::WORKSHOP_END_M0VE:
            // The root is destroyed, not just the plate, so its other children go too, after a
            // delay of one second.
            if (engine::GameObject* root = gameObject().ParentObject()) engine().Destroy(root, 1.0f);
            break;
        case CLIENT_NOTIFI_ID::WORKSHOP_GAME_REFRESH:
            isStop = false;
            // With ver_count 1 and ver_type true the next row step flips first and goes toward -z,
            // as on a new board.
            ver_count = 1;
            hor_count = 1;
            ver_type = true;
            turn_las_type = false;
            break;
        default: break;
    }
}

// The epsilon lets a request in the frame where the move ends count as after it. mMoveEnds starts
// at -1, so a new mover is at rest. HorizontalMove does not set it.
bool MouseCube::moving() const { return engine().time().time() + engine::kTimeEpsilon < mMoveEnds; }

void MouseCube::HorizontalMove(float dis, float time, engine::GameObject* hand) {
    const PStage& stage = StageRow();
    CommonData& shared = CommonData::Instance();
    // The count may equal the limit: with max_hor 7 a count of 7 still passes and a counted move
    // makes it 8, after which moves are refused.
    if (stage.max_hor < shared.stage_7_count) return;
    if (time == 0.1f) ++shared.stage_7_count;  // only the controller's sideways request counts
    auto& tweens = engine().tweens();
    glm::vec3 p = transform().position();
    tweens.MoveWorld(transform(), {dis, p.y, p.z}, time);
    if (tfColliderParent) tweens.MoveWorld(tfColliderParent->transform(), {dis, p.y, p.z}, time);
    if (hand) {
        glm::vec3 h = hand->transform().position();
        tweens.MoveWorld(hand->transform(), {dis, h.y, h.z}, time);
    }
}

// The shift depends on hor_count and the middle column m = max_hor / 2. For max_hor 7 and
// hor_count 1, m is 3 and the shift is 5 + 0.5 = 5.5 stage steps, toward -x on the first turn and
// toward +x on the next, before the limit at the press is applied.
void MouseCube::TurnMoveRotation() {
    const PStage& stage = StageRow();
    int m = stage.max_hor / 2;
    int h = hor_count;
    // Tested before any state changes, so a refused turn does not flip turn_las_type.
    if (!CommonData::Instance().IsCanMove || moving()) {
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_DOTCAN_M0VE, h <= m ? 4 : 3);
        return;
    }
    bool old = turn_las_type;
    turn_las_type = !old;
    float s = stage.stage_dis;
    glm::vec3 p = transform().position();
    float x = p.x;
    int kind = 0;
    if (h < m) {
        float d = s * float(2 * (m - h) + 1) + 0.5f * s;
        x = old ? x + d : x - d;
        kind = old ? 4 : 3;
    } else if (h == m) {
        x = old ? x + 1.5f * s : x - 1.5f * s;
        kind = old ? 4 : 3;
    } else {
        float d = s * float(2 * (h - m) - 2) + 0.5f * s;
        x = old ? x - d : x + d;
        kind = old ? 3 : 4;
    }
    // Only shifts to the left can be cut; a target to the right of the board's place passes
    // unchanged.
    x = KeepInFrontOfThePress(x, s);
    // Covers the shift, the half turn and the row step, 0.12 seconds together, so no new request
    // starts between the stages.
    mMoveEnds = engine().time().time() + kAnnouncedMove + 2 * kTurnStep;
    DoMoveTransform({x, p.y, p.z}, kAnnouncedMove, kind);
    Invoke("Turn", kAnnouncedMove, [this] { Turn(); });
}

// Example: the board stands at x 5, its nearer anchor at 3 and the step is 0.5. The offset is -2,
// so the lowest x is 0.5 - 2 = -1.5; after the half turn that anchor lies at -1.5 + 2 = 0.5, one
// step from the press. If either anchor is missing, x is returned unchanged.
float MouseCube::KeepInFrontOfThePress(float x, float step) const {
    engine::Transform* right = transform().Find("RightHand");
    engine::Transform* left = transform().Find("LeftHand");
    if (!right || !left) return x;
    const float here = transform().position().x;
    // The half turn about the plate's own centre swaps its ends: the end now nearer the press
    // becomes the far one.
    const float nearOffset = std::min(right->position().x, left->position().x) - here;
    const float lowest = std::min(here, step + nearOffset);  // never further left than it stands
    if (x >= lowest) return x;
    engine::log::Info(engine::Format("the turn would carry the board past the press (to x {0}): it shifts to x {1}", x, lowest));
    return lowest;
}

// Called once the sideways shift's time is over, and it schedules the row step for the end of the
// rotation.
void MouseCube::Turn() {
    glm::vec3 e = transform().eulerAngles();
    engine().tweens().RotateLocal(transform(), {e.x, e.y + 180.0f, e.z}, kTurnStep);
    Invoke("TurnEndToVerMove", kTurnStep, [this] { TurnEndToVerMove(); });
}

void MouseCube::TurnEndToVerMove() {
    const PStage& stage = StageRow();
    RowStepRule();
    // The position is read now and not when the turn was asked for, so that it includes the
    // finished sideways shift.
    glm::vec3 p = transform().position();
    p.z += ver_type ? stage.ver_num : -stage.ver_num;
    auto& tweens = engine().tweens();
    tweens.MoveWorld(transform(), p, kTurnStep);
    if (tfColliderParent) tweens.MoveWorld(tfColliderParent->transform(), p, kTurnStep);
}

void MouseCube::TurnMoveVerizontal() {
    const PStage& stage = StageRow();
    if (!CommonData::Instance().IsCanMove || moving()) {
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_DOTCAN_M0VE, ver_type ? 4 : 3);
        return;
    }
    // Must come before ver_type is read, since it may flip the direction of this very step. It
    // runs after the refusal above, so a refused request leaves the row count as it was.
    RowStepRule();
    glm::vec3 p = transform().position();
    p.z += ver_type ? stage.ver_num : -stage.ver_num;
    mMoveEnds = engine().time().time() + kAnnouncedMove;
    DoMoveTransform(p, kAnnouncedMove, ver_type ? 4 : 3);
}

void MouseCube::DoMoveTransform(const glm::vec3& pos, float dis, int kind) {
    if (kind >= 1 && kind <= 4) ExNotify::Instance().SendNotification(KindId(kind), dis);
    auto& tweens = engine().tweens();
    tweens.MoveWorld(transform(), pos, dis);
    if (tfColliderParent) tweens.MoveWorld(tfColliderParent->transform(), pos, dis);
    CommonData& shared = CommonData::Instance();
    // The target is shared at the start of the move, while isCan_Punch stays false until
    // ChangePunch runs at its end.
    shared.nextpos = pos;
    shared.isCan_Punch = false;
    Invoke("ChangePunch", dis, [this] { ChangePunch(); });
}

void MouseCube::ChangePunch() { CommonData::Instance().isCan_Punch = true; }

void MouseCube::RowStepRule() {
    const PStage& stage = StageRow();
    // A max_ver of 0 would divide by zero, so the count itself serves as the remainder. With
    // max_ver 2 the count goes 1, 2, 1, 2 and the steps alternate between -z and +z.
    int remainder = stage.max_ver == 0 ? ver_count : ver_count % stage.max_ver;
    if (ver_count == 1 || remainder == 0) ver_type = !ver_type;
    ver_count += ver_type ? -1 : 1;
}
