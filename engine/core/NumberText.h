// Numbers read from text as every table, option and record reader of the game reads them: the
// whole text is the number, in decimal, with nothing before or after it. A table value or an
// option typed by a person must never be half read ("12abc" as 12) or read as something a
// person did not write (hexadecimal, "nan", "inf").
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

// A whole number of type T that is the whole text. On false `out` may hold a part of it: read
// into a local and keep it only on true.
template <class T>
bool ReadWholeNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && at == end;
}

// A finite decimal number that is the whole text.
inline bool ReadDecimal(const std::string& text, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace engine
