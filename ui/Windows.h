// Windows: the list of the game's windows. A window is added by one line, in the screens' own
// registration (screens/ScreenComponents.cpp):
//
//     Windows::Register<UI::UI_TipLogic>("UI_TipLogic");
//
// which registers its logic behaviour with the component registry under that type name (its
// layout "UI/Windows/{name}" names it) and its name, the class's kWindowName, with this list.
// Start-up checks the layout of every window listed (MainEntry), and the content tests hold the
// list to the layouts under assets/UI/Windows, one for one, each carrying its logic behaviour.
//
// A window declares the rest itself: its name (kWindowName, used by whoever opens it), its layer
// (the layout's CustomFlag), what it hears (SetInterestNotify) and what Esc does on it
// (UIBase::OnEsc).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"

namespace Quillon::UI {

class Windows {
public:
    struct Entry {
        std::string name;      // the window's name and layout file
        std::string typeName;  // its logic behaviour's registered type
    };

    template <class Logic>
    static void Register(const char* typeName) {
        engine::ComponentRegistry::Global().Register<Logic>(typeName);
        Add(Logic::kWindowName, typeName);
    }

    // In registration order; a window registered twice is listed once.
    static const std::vector<Entry>& All();
    static std::vector<std::string> Names();

private:
    static void Add(const char* name, const char* typeName);
};

}  // namespace Quillon::UI
