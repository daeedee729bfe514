#include "screens/MainEntry.h"

#include <stdexcept>

#include "core/CannotStart.h"
#include "core/Const.h"
#include "ui/LoadingProxy.h"
#include "core/PlatformSdks.h"
#include "data/TableChecks.h"
#include "data/TableManager.h"
#include "data/Texts.h"
#include "data/UserManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "screens/SaveFailedNotice.h"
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

const std::vector<std::string>& MainEntry::GameWindows() {
    static const std::vector<std::string> windows = {"EntryWnd", "LevelEnterWnd", "SetUpWnd", "LobbyWnd",
                                                     "WorkshopWnd", "HoldToPlayWnd", "LevelComWnd", "MapWnd",
                                                     "StageWnd", "TipWnd", "QuitWnd", "LeaveWnd"};
    return windows;
}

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
        // Left to the game to call, in this order: tables, the record (which reads the stage
        // table), the scene loader's hook (before the loading window's first scene load).
        try {
            // Two games on one record would each write their own progress over the other's.
            if (!platform.ownsDataDir())
                throw std::runtime_error("another Stampshop is already playing on the data folder " + platform.dataDir() +
                                         " (it holds " + platform.dataDirLock().file() +
                                         "); this one stops without writing anything. Close the other one first.");
            Core::UIManager& ui = Core::UIManager::Instance();
            ui.Startup();
            Core::TableManager::Instance().LoadTableData();
            Core::CheckTablesForPlay();
            Core::Texts::Load();
            // A window that cannot open later would leave the player with no screen at all.
            for (const std::string& window : GameWindows()) ui.CheckLayout(window);
            Core::UserManager::Instance().Startup();
            SaveFailedNotice::Create();
            Core::LoadSceneManager::Instance().Startup();
        } catch (const std::exception& e) {
            // Without its tables or its record no screen of the game can work: the splash would
            // wait for ever. Said on screen by the app, which then ends the run.
            Core::ReportCannotStart(e.what());
            return;
        }
    }
    if (Core::CannotStartReason()) return;
    if (!FPS) {
        Core::ReportCannotStart("the first scene's MainEntry has no frame-rate overlay (its field \"FPS\" names no object)");
        return;
    }
    FPS->SetActive(false);
    engine::log::Info(std::string(SocialSdk::Name()) + " 初始化!");
    SocialSdk::Init(&OnSocialReady);
}

}  // namespace Quillon
