#include "screens/MainEntry.h"

#include "core/CannotStart.h"
#include "core/Const.h"
#include "ui/LoadingProxy.h"
#include "core/PlatformSdks.h"
#include "data/TableManager.h"
#include "data/Texts.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "ui/LoadSceneManager.h"
#include "ui/UIManager.h"

namespace Quillon {

namespace {
struct StartState {
    bool initSuccess = false;
};
StartState& State() { return engine::Engine::Current().ClassData<StartState>(); }

// The social kit's completion: one function, the same for every start.
void OnSocialReady() {
    engine::log::Info(std::string(AnalyticsSdk::Name()) + " 初始化!");
    AnalyticsSdk::Init();
    engine::log::Info("进入entry场景");
    UI::LoadingProxy::Instance().EnterLobby();
}
}  // namespace

bool MainEntry::bInitSuccess() { return State().initSuccess; }

void MainEntry::OnStart() {
    StartState& s = State();
    engine::Platform& platform = engine().platform();
    if (!s.initSuccess) {
        s.initSuccess = true;
        engine::log::Info("开始游戏初始化");
        platform.SetHapticsEnabled(true);
        platform.SetTargetFrameRate(Core::Const::NORMAL_FRAMERATE);
        platform.SetSleepTimeout(engine::SleepTimeout::NeverSleep);
        platform.SetRunInBackground(true);
        Core::UIManager::Instance().Startup();
        // Left to the game to call, in this order: tables, the record (which reads the stage
        // table), the scene loader's hook (before the loading window's first scene load).
        try {
            Core::TableManager::Instance().LoadTableData();
            Core::Texts::Load();
            Core::UserManager::Instance().Startup();
            Core::LoadSceneManager::Instance().Startup();
        } catch (const std::exception& e) {
            // Without its tables or its record no screen of the game can work: the splash would
            // wait for ever. Said on screen by the app, which then ends the run.
            Core::ReportCannotStart(e.what());
            return;
        }
    }
    if (Core::CannotStartReason()) return;
    FPS->SetActive(false);
    engine::log::Info(std::string(SocialSdk::Name()) + " 初始化!");
    SocialSdk::Init(&OnSocialReady);
}

}  // namespace Quillon
