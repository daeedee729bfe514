#include "screens/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/DesktopKeys.h"
#include "screens/LevelCom.h"
#include "screens/LevelEnter.h"
#include "screens/LoadingBar.h"
#include "screens/MainEntry.h"
#include "screens/SaveFailedNotice.h"
#include "screens/UI_Entry.h"
#include "screens/UI_HoldToPlay.h"
#include "screens/UI_LeaveLevel.h"
#include "screens/UI_LevelCom.h"
#include "screens/UI_LevelEnter.h"
#include "screens/UI_Loading.h"
#include "screens/UI_Lobby.h"
#include "screens/UI_Map.h"
#include "screens/UI_QuitConfirm.h"
#include "screens/UI_SetUp.h"
#include "screens/UI_Stage.h"
#include "screens/UI_Tip.h"
#include "screens/UI_Workshop.h"
#include "ui/Windows.h"

namespace Quillon {

void RegisterScreenComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<MainEntry>("MainEntry");
    r.Register<SaveFailedNotice>("SaveFailedNotice");
    r.Register<LevelEnter>("LevelEnter");
    r.Register<LoadingBar>("LoadingBar");
    r.Register<UI::UI_MapItemCtrl>("UI_MapItemCtrl");
    r.Register<LevelCom>("LevelCom");
    r.Register<DesktopKeys>("DesktopKeys");
    // The opening video's window: no layout of the game shows it yet.
    r.Register<UI::UI_EntryLogic>("UI_EntryLogic");

    // The windows, one line each: the logic behaviour its layout "UI/Windows/{name}" carries.
    using UI::Windows;
    Windows::Register<UI::UI_LoadingLogic>("UI_LoadingLogic");
    Windows::Register<UI::UI_LevelEnterLogic>("UI_LevelEnterLogic");
    Windows::Register<UI::UI_SetUpLogic>("UI_SetUpLogic");
    Windows::Register<UI::UI_TipLogic>("UI_TipLogic");
    Windows::Register<UI::UI_HoldToPlayLogic>("UI_HoldToPlayLogic");
    Windows::Register<UI::UI_MapLogic>("UI_MapLogic");
    Windows::Register<UI::UI_StageLogic>("UI_StageLogic");
    Windows::Register<UI::UI_LobbyLogic>("UI_LobbyLogic");
    Windows::Register<UI::UI_QuitConfirmLogic>("UI_QuitConfirmLogic");
    Windows::Register<UI::UI_LevelComLogic>("UI_LevelComLogic");
    Windows::Register<UI::UI_WorkshopLogic>("UI_WorkshopLogic");
    Windows::Register<UI::UI_LeaveLevelLogic>("UI_LeaveLevelLogic");
}

}  // namespace Quillon
