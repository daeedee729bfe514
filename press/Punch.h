// Punch: the press head. The workshop controller loads the head model of the press in use under
// the carriage and drives it: Run() strokes down, up and rests by the press row's timings for as
// long as is_run_brush holds; every trigger contact of the head's volume becomes a punch, a miss,
// a reward, a hand hit or an obstacle hit, told through the bus and three callbacks.
//
// The stroke, from DownMove (D, U, S = the row's BrushDownSpeed, BrushUpSpeed, BrushStopTime):
//   0      is_click_go = false, is_too_slow = true; carriage down to fEndY over D
//   D      the up sound (unless the last accepted contact was an obstacle); the board may slide
//          and the mover may act; carriage up to 0 over U
//   D+U    is_click_go = true; the head's volume is switched on again; the board may slide
//   D+U+S  IsCanMove = false; the next stroke, if is_run_brush still holds
// One cycle at a time: Run() while a stroke is under way starts nothing (the pending step goes
// on with the cycle), so releasing GO and holding it again at the top never doubles the stroke.
// A stroke begun on an earlier board never lets the current board slide.
//
// Contacts: the contacts that begin in one contact step are weighed together at the end of that
// frame and the first by rank wins (hand, obstacle, marker, reward, border, board), so a head
// landing on a marked spot is a miss even where the board lies under the marker too. The winner
// switches the head's volume off until the stroke's D+U.
//
// Expects: its parent is the carriage; the carriage's parent holds "SwordHitMagicRed" and
// "VFX_LuoSi_Fire_01" (inactive); the carriage's grandparent holds "FallSlot".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/NotifyArgs.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Volume;
}
class MouseCube;

class Punch : public engine::Behaviour {
public:
    // Stroke timings, replaced by the press row in SetSpeed.
    float fDownSpeed = 0.4f;
    float fUpSpeed = 0.2f;
    float fStopTime = 0.05f;
    float fStartY = 0.0f;
    float fEndY = -0.2f;  // carriage local height at the bottom; a head model may carry its own

    std::map<std::string, bool> dicPos, cliDic;  // never filled; emptied on refresh
    bool is_run_brush = true;
    engine::Ref<MouseCube> pMouseCube;
    std::string otherTag;
    bool PlayedCheer = false;

    void VisitFields(engine::FieldVisitor& f) override;

    void SetAgent(std::function<void()> createNewCollider, std::function<void()> createNewClip,
                  std::function<void()> createNewDecal);
    void Run();
    void Stop();
    void Over();
    void SetSpeed();
    void Fall();

    // Timing-window operations: nothing in the game calls them (a head's animation could).
    void SendToShowQTE();
    void SendToHideQTE();
    void SendToHide();
    void RunSpeed() { Run(); }
    void MoveDownCallBack() { PutUp(); }

    void HandleNotification(const NotifyArgs& args);

    // Whether a stroke is between its DownMove and its closing step at D+U+S.
    bool strokeUnderWay() const { return mStrokeUnderWay; }
    // How many strokes this press has begun.
    uint64_t strokesBegun() const { return mStroke; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnContactBegin(engine::Volume& other) override;
    void OnContactEnd(engine::Volume& other) override;

private:
    void DownMove();
    void UpMove(uint64_t stroke);
    void SetClick();
    void SetCanMove();
    void EndStroke(uint64_t stroke);
    void Accept(engine::Volume& other);
    void SetOwnVolume(bool on);
    engine::GameObject* CarriageParent() const;

    void DownDrop();
    void PutUp();
    void PlayHanJiaoSound();
    void PlayYaShouSound();
    void PlayHorderSound();
    void PlayDisappointmentSound();
    void PlayFild();
    void PlaySuccess();
    void PlayCheerSound();

    engine::Sequence PunchSuccess(engine::Ref<engine::GameObject> contacted);
    engine::Sequence VFX(std::string name);
    engine::Sequence SetVibrate(int time, int li);
    engine::Sequence WeighContacts();

    std::function<void()> actAgentCollider, actAgentClip, actAgentDecal;

    uint64_t mBoard = 0;       // raised by every SetAgent: strokes of earlier boards keep quiet
    uint64_t mStroke = 0;      // raised by every DownMove
    uint64_t mStrokeBoard = 0; // the board the current stroke began on
    bool mStrokeUnderWay = false;
    bool mWeighing = false;
    engine::Ref<engine::Volume> mCandidate;
    int mCandidateRank = 0;
};
