/*
 * Ties the name strings of the screen behaviours to their C++ types in the engine's global
 * registry.
 */
#include "screens/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/LevelEnter.h"
#include "screens/LoadingBar.h"
#include "screens/MainEntry.h"
#include "screens/SaveFailedNotice.h"
#include "screens/UI_Entry.h"
#include "screens/UI_HoldToPlay.h"
#include "screens/UI_LevelEnter.h"
#include "screens/UI_Lobby.h"
#include "screens/UI_Loading.h"
#include "screens/UI_Map.h"
#include "screens/UI_QuitConfirm.h"
#include "screens/UI_SetUp.h"
#include "screens/UI_Stage.h"
#include "screens/UI_Tip.h"

namespace Quillon {

// Has to run before a layout or scene using these names is loaded; SaveFailedNotice::Create, for
// one, refuses a layout whose root lacks its component. The strings leave out the namespace, as
// "UI_TipLogic" for UI::UI_TipLogic. For the opening video it is the derived UI_EntryLogic that is
// registered, not its base UI_Entry. A new screen behaviour needs its own line here.
void RegisterScreenComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<MainEntry>("MainEntry");
    r.Register<SaveFailedNotice>("SaveFailedNotice");
    r.Register<LevelEnter>("LevelEnter");
    r.Register<LoadingBar>("LoadingBar");
    r.Register<UI::UI_LoadingLogic>("UI_LoadingLogic");
    r.Register<UI::UI_EntryLogic>("UI_EntryLogic");
    r.Register<UI::UI_LevelEnterLogic>("UI_LevelEnterLogic");
    r.Register<UI::UI_SetUpLogic>("UI_SetUpLogic");
    r.Register<UI::UI_TipLogic>("UI_TipLogic");
    r.Register<UI::UI_HoldToPlayLogic>("UI_HoldToPlayLogic");
    r.Register<UI::UI_MapLogic>("UI_MapLogic");
    r.Register<UI::UI_MapItemCtrl>("UI_MapItemCtrl");
    r.Register<UI::UI_StageLogic>("UI_StageLogic");
    r.Register<UI::UI_LobbyLogic>("UI_LobbyLogic");
    r.Register<UI::UI_QuitConfirmLogic>("UI_QuitConfirmLogic");
}

}  // namespace Quillon
