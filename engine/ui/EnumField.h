// Enum fields written by name in documents ("type": "Filled"), engine-internal helper for the
// widgets' VisitFields. An unknown name raises an error that the document reader reports with
// the file's name.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "engine/scene/FieldVisitor.h"

namespace engine::detail {

// The nine positions of TextAlign, by name (texts, layout groups).
inline constexpr std::array<const char*, 9> kTextAlignNames = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

template <class E, size_t N>
void EnumByName(FieldVisitor& f, const char* field, E& value, const std::array<const char*, N>& names) {
    size_t current = size_t(value);
    std::string s = current < N ? names[current] : names[0];
    f.String(field, s);
    for (size_t i = 0; i < N; ++i) {
        if (s == names[i]) {
            value = E(i);
            return;
        }
    }
    std::string known;
    for (size_t i = 0; i < N; ++i) known += (i ? ", " : "") + std::string(names[i]);
    throw std::invalid_argument(std::string("field \"") + field + "\": unknown value \"" + s + "\" (one of " + known +
                                ")");
}

}  // namespace engine::detail
