/*
 * Ties each behaviour to the name it is registered under; the names are written as strings, so
 * renaming a C++ class leaves them unchanged, and the registry they go into is the global one.
 */
#include "ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/AudioManager.h"
#include "ui/FpsCounter.h"
#include "ui/LongPressOrClickEventTrigger.h"
#include "ui/RTCamera.h"
#include "ui/RTCameraView.h"
#include "ui/UIDrag.h"

namespace Quillon {

void RegisterUiComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Core::FpsCounter>("FpsCounter");
    r.Register<Core::RTCamera>("RTCamera");
    r.Register<Core::RTCameraView>("RTCameraView");
    r.Register<AudioManager>("AudioManager");
    r.Register<LongPressOrClickEventTrigger>("LongPressOrClickEventTrigger");
    r.Register<UIDrag>("UIDrag");
}

}  // namespace Quillon
