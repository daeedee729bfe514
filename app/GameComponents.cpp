#include "app/GameComponents.h"

#include "screens/ScreenComponents.h"
#include "ui/UiComponents.h"

namespace Quillon {

void RegisterGameComponents() {
    RegisterUiComponents();
    RegisterScreenComponents();
}

}  // namespace Quillon
