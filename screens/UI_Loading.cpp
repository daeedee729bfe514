#include "screens/UI_Loading.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/SkeletonData.h"
#include "engine/ui/SkeletonGraphic.h"
#include "screens/UI_LevelEnter.h"
#include "screens/UI_SetUp.h"
#include "ui/LoadSceneManager.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/WindowNames.h"

namespace Quillon::UI {

void UI_LoadingLogic::OnMemberVars() { _Skeleton = UIHelper::GetSkeletonGraphic(&gameObject(), "Skeleton"); }

void UI_LoadingLogic::SetInterestNotify() {
    mNotificationList = {CLIENT_NOTIFI_ID::C_SCENE_LOADING_PROGRESS, CLIENT_NOTIFI_ID::C_SCENE_LOAD_FINISHED};
}

void UI_LoadingLogic::Ready() { StartSequence(StartUp()); }

engine::Sequence UI_LoadingLogic::StartUp() {
    if (!_Skeleton || !_Skeleton->skeletonData())
        throw std::runtime_error("the loading window has no splash animation at \"Skeleton\"");
    const engine::SkeletonAnimation* anim = _Skeleton->skeletonData()->FindAnimation("animation");
    if (!anim) throw std::runtime_error("the loading window's splash has no animation named \"animation\"");
    // The graphic plays what its layout starts; the window only waits for its length.
    co_await engine::WaitSeconds(anim->duration);
    Core::LoadSceneManager::Instance().LoadScene("lobby");
}

void UI_LoadingLogic::HandleNotification(const NotifyArgs& args) {
    switch (args.NotifyID) {
        case CLIENT_NOTIFI_ID::C_SCENE_LOADING_PROGRESS:
            engine::log::Info("/progress=" + args.Args.ToText());
            break;
        case CLIENT_NOTIFI_ID::C_SCENE_LOAD_FINISHED: {
            auto& ui = Core::UIManager::Instance();
            ui.CloseWndBy("LoadingWnd");
            ui.OpenWndBy(UI_LevelEnter::kWindowName);
            ui.OpenWndBy(UI_SetUp::kWindowName);
            // Nothing ever opens "LoadingWnd": close the splash by its own name so that it does not
            // stay under the game for the rest of the run.
            ui.CloseWndBy(WindowNames::Entry);
            break;
        }
        default:
            break;
    }
}

}  // namespace Quillon::UI
