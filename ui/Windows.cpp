#include "ui/Windows.h"

namespace Quillon::UI {

namespace {
// The registrations of the process, like the component registry's own.
std::vector<Windows::Entry>& List() {
    static std::vector<Windows::Entry> list;
    return list;
}
}  // namespace

const std::vector<Windows::Entry>& Windows::All() { return List(); }

std::vector<std::string> Windows::Names() {
    std::vector<std::string> names;
    for (const Entry& e : List()) names.push_back(e.name);
    return names;
}

void Windows::Add(const char* name, const char* typeName) {
    for (const Entry& e : List())
        if (e.name == name) return;
    List().push_back({name, typeName});
}

}  // namespace Quillon::UI
