/*
 * Runs the registrations of the UI, the screens and the workshop, one after another.
 */
#include "app/GameComponents.h"

#include "screens/ScreenComponents.h"
#include "ui/UiComponents.h"
#include "workshop/WorkshopComponents.h"

namespace Quillon {

void RegisterGameComponents() {
    RegisterUiComponents();
    RegisterScreenComponents();
    RegisterWorkshopComponents();
}

}  // namespace Quillon
