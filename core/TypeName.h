// The game's name of a class: its namespace-qualified name with "." between the parts
// ("Quillon.Core.UIManager", "LevelCom"). The singleton bases name their scene objects with it.
#pragma once

#include <string>
#include <typeinfo>

namespace Quillon::Core {

std::string DottedTypeName(const std::type_info& type);

}  // namespace Quillon::Core
