/*
 * Drives a press head through a repeating down-and-up stroke and sorts what it touches into a
 * contact class. Run starts a stroke, delayed calls take it through the bottom and back up, and
 * the last of them calls Run again. OnContactBegin sets eCL and CreateNewObj reads it at the
 * bottom, so a contact has to begin before the bottom call to have consequences. OnFrame keeps a
 * separate clock over the up-move and uses it to raise and lower is_prefect in the shared
 * CommonData.
 */
#include "workshop/Brush.h"

#include <cstdio>

#include <glm/geometric.hpp>

#include "core/CommonData.h"
#include "core/Const.h"
#include "core/ExNotify.h"
#include "core/NotifyList.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Volume.h"
#include "engine/scene/FieldVisitor.h"
#include "ui/AudioManager.h"
#include "workshop/MouseCube.h"

using Quillon::Core::Const;

namespace {

void Play(AudioManager::Clip AudioManager::*clip) {
    // The member pointer is resolved after the null check, so without an audio manager the stroke
    // goes on silently.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectSound(audio->*clip);
}

bool Accepted(const std::string& tag) {
    return tag == Const::Collider_Tag || tag == Const::Create_Tag || tag == Const::SubtracteeBorder_Tag ||
           tag == Const::plane_tag;
}

// Reached within the clock's margin: 13 steps of 0.01 s reach 0.13 s.
bool Reached(float timer, float mark) { return double(timer) + engine::kTimeEpsilon >= double(mark); }

}  // namespace

void Brush::VisitFields(engine::FieldVisitor& f) {
    f.Float("fDownSpeed", fDownSpeed);
    f.Float("fUpSpeed", fUpSpeed);
    f.Float("fStopTime", fStopTime);
    f.Float("fEndY", fEndY);
    f.Bool("is_run_brush", is_run_brush);
    f.Component("pMouseCube", pMouseCube);
}

namespace {
// What it hears, subscribed while it is enabled.
const NotifyList kHeard{CLIENT_NOTIFI_ID::WS_BRUSH_UPGRADE};
}  // namespace

void Brush::OnEnable() { kHeard.Subscribe(this, &Brush::HandleNotification); }

void Brush::OnDisable() { kHeard.Unsubscribe(this); }

void Brush::OnStart() {
    // The local height, which is what the up-move returns to (the world height only under a
    // parent at height 0).
    fStartY = transform().localPosition().y;
    SetSpeed();
}

void Brush::HandleNotification(const NotifyArgs& args) {
    if (args.NotifyID == CLIENT_NOTIFI_ID::WS_BRUSH_UPGRADE) SetSpeed();
}

void Brush::SetAgent(std::function<void()> createNewCollider, std::function<void()> createNewClip) {
    actAgentCollider = std::move(createNewCollider);
    actAgentClip = std::move(createNewClip);
}

void Brush::SetSpeed() {
    int level = Quillon::Core::UserManager::Instance().Owner().BrushLevel;
    const PBrush* row = Quillon::Core::TableManager::Instance().GetPBrushByKey(level);
    if (!row) {
        engine::log::Error("the second press: Config/cfg_pbrush has no row " + std::to_string(level) +
                           " (the player's BrushLevel); it keeps its timings");
        return;
    }
    fDownSpeed = row->down_speed;
    fUpSpeed = row->up_speed;
    fStopTime = row->stop_time;
}

// --- The stroke ------------------------------------------------------------------------------

void Brush::Run() {
    // A cleared is_run_brush ends the cycle here, and mStrokeUnderWay keeps a second call from
    // starting another chain of delayed calls beside the first.
    if (!is_run_brush || mStrokeUnderWay) return;
    DownMove();
}

void Brush::Over() {
    // Clearing the flag does not cut a stroke short: the head still returns to the top, and the
    // delayed Run then stops at its guard.
    is_run_brush = false;
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_SLEEP_BTN);
}

void Brush::DownMove() {
    mStrokeUnderWay = true;
    engine().tweens().MoveLocalY(transform(), fEndY, fDownSpeed);
    Invoke("MoveDownCallBack", fDownSpeed, [this] { MoveDownCallBack(); });
    Invoke("UpMove", fDownSpeed, [this] { UpMove(); });
}

void Brush::MoveDownCallBack() {
    PutUp();
    CreateNewObj();
}

void Brush::UpMove() {
    timer = 0.0f;
    Is_Time = is_Use_one = is_Use_two = true;
    engine().tweens().MoveLocalY(transform(), fStartY, fUpSpeed);
    // The flag has to be cleared before Run, whose guard would otherwise end the cycle. With the
    // default timings this fires 0.2 + 0.4 = 0.6 s after the bottom, 1.0 s after the stroke began.
    Invoke("Run", fUpSpeed + fStopTime, [this] {
        mStrokeUnderWay = false;
        Run();
    });
}

void Brush::CreateNewObj() {
    if (eCL == CL_Create) {
        if (actAgentCollider) actAgentCollider();
        if (actAgentClip) actAgentClip();
    } else if (eCL == CL_Collider) {
        if (actAgentCollider) actAgentCollider();
    }
}

void Brush::OnFrame(float dt) {
    if (!Is_Time) return;
    timer += dt;
    CommonData& shared = CommonData::Instance();
    // With fUpSpeed 0.2 the marks lie at 0.13 s and 0.19 s. The one-shot flags keep each
    // notification to one per up-move, and a long frame that passes both marks sends show, then
    // hide.
    if (is_Use_one && Reached(timer, kShowQte * fUpSpeed)) {
        is_Use_one = false;
        shared.is_prefect = true;
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_SHOW_QTE);
    }
    if (is_Use_two && Reached(timer, kHideQte * fUpSpeed)) {
        is_Use_two = false;
        shared.is_prefect = false;
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::WORKSHOP_HIDE_QTE);
    }
    if (Reached(timer, fUpSpeed)) {
        timer = 0.0f;
        Is_Time = false;
    }
}

// --- Contacts ----------------------------------------------------------------------------------

std::string Brush::PositionKey(const glm::vec3& p) {
    auto text = [](float v) {
        // The longest float fits: a sign, 39 digits, the point, five decimals and the terminator
        // make 47 characters.
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.5f", double(v));
        std::string s = buf;
        return s == "-0.00000" ? std::string("0.00000") : s;  // one key for a mark at 0
    };
    return text(p.x) + "-" + text(p.y) + "-" + text(p.z);
}

void Brush::OnContactBegin(engine::Volume& other) {
    const std::string& tag = other.gameObject().tag();
    if (!Accepted(tag) || eCL != CL_None) return;
    // Set before the lookups below, so the move ban holds even when the mark is missing or its key
    // was already punched.
    if (tag == Const::plane_tag) CommonData::Instance().IsCanMove = false;
    engine::GameObject* mark = engine::GameObject::FindWithTag(Const::Create_Tag);
    if (!mark) {
        engine::log::Error(std::string("the second press: there is no object tagged \"") + Const::Create_Tag +
                           "\" to place its contact by");
        return;
    }
    glm::vec3 p = mark->transform().position();
    std::string key = PositionKey(p);
    strV3 = key;
    if (dicPos.count(key)) return;
    if (tag == Const::SubtracteeBorder_Tag) {
        eCL = CL_Border;
    } else if (tag == Const::Collider_Tag) {
        if (glm::distance(p, v3FrontPos) > 0.0f) {
            eCL = CL_Collider;
            DownDrop();
        }
    } else if (tag == Const::Create_Tag) {
        dicPos[key] = true;
        eCL = CL_Create;
        DownDrop();
    }
    // A plane contact, or a "Collider" one at an unmoved mark, leaves eCL at CL_None but still
    // gets here, so it too records the position and holds the board.
    v3FrontPos = p;
    HoldBoard(true);
}

void Brush::OnContactEnd(engine::Volume& other) {
    const std::string& tag = other.gameObject().tag();
    if (!Accepted(tag)) return;
    if (tag == Const::plane_tag) CommonData::Instance().IsCanMove = true;
    // Back to CL_None, so the next contact can be classified; a contact that ends before the
    // bottom leaves CreateNewObj nothing to do.
    eCL = CL_None;
    HoldBoard(false);
}

void Brush::HoldBoard(bool stop) {
    if (pMouseCube) pMouseCube->SetIsStop(stop);
}

void Brush::DownDrop() { Play(&AudioManager::DownClip); }
void Brush::PutUp() { Play(&AudioManager::UpClip); }
void Brush::PlaySuccess() { Play(&AudioManager::success); }
void Brush::PlayFild() { Play(&AudioManager::fild); }
