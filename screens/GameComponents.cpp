/*
 * Fills the engine's global component registry, pairing a text name with each behaviour class, so
 * that a scene or layout naming a behaviour gets the matching C++ type.
 */
#include "screens/GameComponents.h"

#include "core/MainEntry.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/LevelEnter.h"
#include "screens/LoadingBar.h"
#include "screens/LongPressOrClickEventTrigger.h"
#include "screens/UIDrag.h"
#include "screens/UI_Entry.h"
#include "screens/UI_HoldToPlay.h"
#include "screens/UI_LevelEnter.h"
#include "screens/UI_Loading.h"
#include "screens/UI_SetUp.h"
#include "screens/UI_Tip.h"
#include "ui/AudioManager.h"
#include "ui/FpsCounter.h"
#include "ui/RTCamera.h"
#include "ui/RTCameraView.h"

namespace Quillon {

void RegisterGameComponents() {
    auto& r = engine::ComponentRegistry::Global();
    // The strings are the lookup keys: renaming a class does not change its key, and changing a
    // key breaks the layouts that still use the old one.
    r.Register<MainEntry>("MainEntry");
    r.Register<Core::FpsCounter>("FpsCounter");
    r.Register<Core::RTCamera>("RTCamera");
    r.Register<Core::RTCameraView>("RTCameraView");
    r.Register<AudioManager>("AudioManager");
    r.Register<LongPressOrClickEventTrigger>("LongPressOrClickEventTrigger");
    r.Register<UIDrag>("UIDrag");
    r.Register<LevelEnter>("LevelEnter");
    r.Register<LoadingBar>("LoadingBar");
    // From here on the window entries register the Logic classes under their full names, suffix
    // included.
    r.Register<UI::UI_LoadingLogic>("UI_LoadingLogic");
    r.Register<UI::UI_EntryLogic>("UI_EntryLogic");
    r.Register<UI::UI_LevelEnterLogic>("UI_LevelEnterLogic");
    r.Register<UI::UI_SetUpLogic>("UI_SetUpLogic");
    r.Register<UI::UI_TipLogic>("UI_TipLogic");
    r.Register<UI::UI_HoldToPlayLogic>("UI_HoldToPlayLogic");
}

}  // namespace Quillon
