/*
 * Ties each behaviour type to the text name it is registered under in the engine's global
 * registry. The headers above are needed because each registration names its class as a template
 * argument, so a new behaviour needs both its include and a line in the function.
 */
#include "workshop/WorkshopComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "press/Brush.h"
#include "press/DesktopKeys.h"
#include "press/LevelCom.h"
#include "press/Punch.h"
#include "press/UI_LeaveLevel.h"
#include "press/UI_LevelCom.h"
#include "press/UI_Workshop.h"
#include "workshop/BlobShadow.h"
#include "workshop/DebugCamera.h"
#include "workshop/DelayDestroy.h"
#include "workshop/DragCube.h"
#include "workshop/Game.h"
#include "workshop/Hand.h"
#include "workshop/MouseCube.h"
#include "workshop/MouseDrag.h"
#include "workshop/MoveUpDown.h"
#include "workshop/SpecialBoard.h"
#include "workshop/TransformRotate.h"

namespace Quillon {

// The names are plain strings, separate from the C++ types: renaming a class leaves its registered
// name as it was.
void RegisterWorkshopComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Logic::Game>("Game");
    r.Register<MouseCube>("MouseCube");
    // SpecialBoard is declared outside Quillon; name lookup from inside the namespace still
    // reaches it.
    r.Register<SpecialBoard>("SpecialBoard");
    r.Register<DelayDestroy>("DelayDestroy");
    r.Register<BlobShadow>("BlobShadow");
    r.Register<TransformRotate>("TransformRotate");
    r.Register<Hand>("Hand");
    r.Register<Punch>("Punch");
    r.Register<LevelCom>("LevelCom");
    r.Register<UI::UI_LevelComLogic>("UI_LevelComLogic");
    r.Register<UI::UI_WorkshopLogic>("UI_WorkshopLogic");
    r.Register<UI::UI_LeaveLevelLogic>("UI_LeaveLevelLogic");
    r.Register<Brush>("Brush");
    // The controller switches the mouse drag off and on by this name.
    r.Register<Logic::MouseDrag>("MouseDrag");
    r.Register<Logic::DragCube>("DragCube");
    r.Register<Logic::MoveUpDown>("MoveUpDown");
    r.Register<Logic::DebugCamera>("DebugCamera");
    r.Register<DesktopKeys>("DesktopKeys");
}

}  // namespace Quillon
