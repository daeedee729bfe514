// Brush: the second press head, a variant of Punch that takes its timings from the press-level
// row (PBrush) of the player's BrushLevel, follows level changes (WS_BRUSH_UPGRADE), moves its
// own object rather than a carriage, and classifies contacts by the position of the scene's
// creation mark (the object tagged "Create"). Nothing in the game makes or drives one; placed on
// an object, it still loads its timings and reacts to contacts.
//
// The stroke, from Run() (D, U, S = the row's down_speed, up_speed, stop_time):
//   0          down to local y fEndY over D
//   D          at the bottom: the up sound, then the consequences of the stroke's contact
//              (a "Create" contact: the collider and clip callbacks; a "Collider" contact: the
//              collider callback); up to fStartY over U; the quick-time timing starts
//   D+0.65U    is_prefect = true, WORKSHOP_SHOW_QTE
//   D+0.95U    is_prefect = false, WORKSHOP_HIDE_QTE
//   D+U+S      the next stroke, while is_run_brush holds
// One cycle at a time: Run() while a stroke is under way starts nothing.
//
// Contacts ("Collider", "Create", "SubtracteeBorder", "planetag"; the first of a stroke counts
// until it ends): the mark's position, written "x-y-z" with five decimals, is the key; a key
// punched before is ignored. "Create" punches the key; "Collider" counts only when the mark has
// moved since the last accepted contact; "SubtracteeBorder" is a border; "planetag" forbids the
// board mover's moves until the contact ends. An accepted contact holds the board (IsStop).
// fStartY is the object's local height when it starts, the height its up-move returns to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "core/NotifyArgs.h"
#include "engine/core/Component.h"

namespace engine {
class Volume;
}
class MouseCube;

class Brush : public engine::Behaviour {
public:
    enum CL : int32_t { CL_None = 0, CL_Create = 1, CL_Collider = 2, CL_Border = 3 };

    float fDownSpeed = 0.4f;
    float fUpSpeed = 0.2f;
    float fStopTime = 0.4f;
    float fStartY = 2.5f;
    float fEndY = 0.9f;  // local height at the bottom
    bool is_run_brush = true;
    engine::Ref<MouseCube> pMouseCube;

    static constexpr float kShowQte = 0.65f;  // of the up-move
    static constexpr float kHideQte = 0.95f;

    void VisitFields(engine::FieldVisitor& f) override;

    void SetAgent(std::function<void()> createNewCollider, std::function<void()> createNewClip);
    void SetSpeed();
    void Run();
    void RunSpeed() { Run(); }
    void Over();
    void HandleNotification(const NotifyArgs& args);

    void PlaySuccess();
    void PlayFild();

    CL classification() const { return eCL; }
    const std::string& lastKey() const { return strV3; }
    bool punched(const std::string& key) const { return dicPos.count(key) > 0; }
    bool strokeUnderWay() const { return mStrokeUnderWay; }
    // The position key of a mark at p ("0.10000-0.00000--0.50000").
    static std::string PositionKey(const glm::vec3& p);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnContactBegin(engine::Volume& other) override;
    void OnContactEnd(engine::Volume& other) override;

private:
    void DownMove();
    void MoveDownCallBack();
    void UpMove();
    void CreateNewObj();
    void DownDrop();
    void PutUp();
    void HoldBoard(bool stop);

    std::function<void()> actAgentCollider, actAgentClip;
    glm::vec3 v3FrontPos{0.0f};
    std::map<std::string, bool> dicPos;
    float timer = 0.0f;
    bool Is_Time = false, is_Use_one = false, is_Use_two = false;
    CL eCL = CL_None;
    std::string strV3;
    bool mStrokeUnderWay = false;
};
