// The key that names a component class exactly (see Component::IsExactly).
#pragma once

namespace engine::detail {
// One per component class: its address names the class (an inline variable has a single address
// in the whole program), so an exact-type test is one pointer comparison, where comparing two
// type_info objects that differ compares their names character by character.
template <class T>
inline char kComponentTypeKey = 0;
}  // namespace engine::detail
