/*
 * Shows the hold-to-play hint once per player record and then lets the level take clicks.
 * OnInitContext chooses by the Teaching flag: when set, it sends LEVEL_CAN_CLICK at once;
 * otherwise PlayAnim sends it after the hint and sets the flag. Meanwhile OnFrame keeps the label
 * in step with the animated button.
 */
#include "screens/UI_HoldToPlay.h"

#include <stdexcept>

#include <glm/glm.hpp>

#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonData.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "ui/UIHelper.h"

namespace Quillon::UI {

void UI_HoldToPlay::Init() {
    m_ChanAnAnim = UIHelper::GetImage(&gameObject(), "m_ChanAnAnim");
    m_DiBan = UIHelper::GetImage(&gameObject(), "m_DiBan");
}

void UI_HoldToPlayLogic::OnMemberVars() {
    _Skeleton = UIHelper::GetSkeletonGraphic(&gameObject(), kSkeletonPath);
    _Hand = UIHelper::GetSkeletonGraphic(&gameObject(), kHandPath);
    _Label = UIHelper::GetText(&gameObject(), kLabelPath);
}

void UI_HoldToPlayLogic::OnFrame(float) {
    // The label is pressed in with the button it is printed on.
    if (!_Label || !_Skeleton || !_Skeleton->skeletonData() || !m_ChanAnAnim || !m_ChanAnAnim->gameObject().activeSelf())
        return;
    int bone = _Skeleton->skeletonData()->FindBone("button");
    if (bone < 0) return;
    // The length of the bone matrix's first column is its scale along x, whatever its rotation:
    // (0.9, 0) and (0, 0.9) both give 0.9. That one factor scales the label in x and y.
    float s = glm::length(glm::vec2(_Skeleton->BoneMatrix(bone)[0]));
    _Label->transform().SetLocalScale(glm::vec3(s, s, 1.0f));
}

void UI_HoldToPlayLogic::OnInitContext() {
    if (Core::UserManager::Instance().Owner().Teaching) {
        UIHelper::SetActive(true, {m_DiBan});
        UIHelper::SetActive(false, {m_ChanAnAnim});
        ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK);
        return;
    }
    UIHelper::SetActive(false, {m_DiBan});
    UIHelper::SetActive(true, {m_ChanAnAnim});
    StartSequence(PlayAnim());
}

engine::Sequence UI_HoldToPlayLogic::PlayAnim() {
    if (!_Skeleton || !_Skeleton->skeletonData())
        throw std::runtime_error(std::string("the hold-to-play window has no hint animation at \"") + kSkeletonPath + "\"");
    const engine::SkeletonAnimation* anim = _Skeleton->skeletonData()->FindAnimation("animation");
    if (!anim) throw std::runtime_error("the hold-to-play hint has no animation named \"animation\"");
    _Skeleton->animationState().SetAnimation(0, "animation", false);
    if (_Hand && _Hand->skeletonData()) _Hand->animationState().SetAnimation(0, "animation", false);
    // The wait lasts as long as the main hint's clip, played once without looping; the hand's clip
    // has no say in it.
    co_await engine::WaitSeconds(anim->duration);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK);
    // Set only after the full wait, so a hint cut short before this point is not recorded as seen.
    Core::UserManager::Instance().Owner().Teaching = true;
    Core::UserManager::Instance().MaybeChanged();
}

}  // namespace Quillon::UI
