/*
 * Shows either the static panel or the hint animation, depending on the record's Teaching flag.
 * Both roads end in LEVEL_CAN_CLICK: the panel sends it at once, the animation after its full
 * length. The two images are switched as a pair, so one is shown while the other is hidden.
 */
#include "screens/UI_HoldToPlay.h"

#include <stdexcept>

#include "core/ExNotify.h"
#include "data/UserManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonData.h"
#include "engine/ui/SkeletonGraphic.h"
#include "ui/UIHelper.h"

namespace Quillon::UI {

void UI_HoldToPlay::Init() {
    m_ChanAnAnim = UIHelper::GetImage(&gameObject(), "m_ChanAnAnim");
    m_DiBan = UIHelper::GetImage(&gameObject(), "m_DiBan");
}

void UI_HoldToPlayLogic::OnMemberVars() { _Skeleton = UIHelper::GetSkeletonGraphic(&gameObject(), kSkeletonPath); }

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
    // The wait below is measured by the animation's own duration, so a missing skeleton or
    // animation is an error, not a wait of zero.
    if (!_Skeleton || !_Skeleton->skeletonData())
        throw std::runtime_error(std::string("the hold-to-play window has no hint animation at \"") + kSkeletonPath + "\"");
    const engine::SkeletonAnimation* anim = _Skeleton->skeletonData()->FindAnimation("animation");
    if (!anim) throw std::runtime_error("the hold-to-play hint has no animation named \"animation\"");
    // Track 0 without looping: one wait of the duration covers exactly one showing.
    _Skeleton->animationState().SetAnimation(0, "animation", false);
    co_await engine::WaitSeconds(anim->duration);
    ExNotify::Instance().SendNotification(CLIENT_NOTIFI_ID::LEVEL_CAN_CLICK);
    Core::UserManager::Instance().Owner().Teaching = true;
    Core::UserManager::Instance().MaybeChanged();
}

}  // namespace Quillon::UI
