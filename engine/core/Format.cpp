/*
 * Renders values as text and fills numbered placeholders in a pattern. A FormatArg turns its value
 * into text when it is built, so FormatList only scans the pattern once, left to right, and asks
 * Render for the argument each placeholder names. A placeholder that cannot be filled stays in the
 * output as written.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

std::string FloatText(double v) {
    if (std::isnan(v)) return "NaN";
    // Whole values take this path because the loop below would accept "1e+05" for 100000, which
    // reads back equal.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    // Seventeen significant digits identify any double, so the loop ends with an exact text; 2.5
    // stops at precision 2.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

FormatArg::FormatArg(float v) : text_(FloatText(double(v))) {
    // A float reads back as the float it is, not as its double expansion.
    for (int prec = 1; prec <= 9; ++prec) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*g", prec, double(v));
        if (std::strtof(buf, nullptr) == v) { text_ = buf; break; }
    }
}
FormatArg::FormatArg(double v) : text_(FloatText(v)) {}

std::string FormatArg::Render(std::string_view padding) const {
    if (padding.empty() || !isNumber_) return text_;
    bool allZeros = true;
    for (char c : padding) allZeros = allZeros && c == '0';
    if (!allZeros) return text_;
    // The sign is left out of the width: -5 with "000" gives "005", then "-005".
    std::string digits = std::to_string(number_ < 0 ? -number_ : number_);
    while (digits.size() < padding.size()) digits.insert(digits.begin(), '0');
    return (number_ < 0 ? "-" : "") + digits;
}

std::string FormatList(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as the literal
        // "{0}".
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c != '{') { out += c; continue; }
        size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) { out += pattern.substr(i); break; }
        std::string_view inner = pattern.substr(i + 1, close - i - 1);
        std::string_view padding;
        if (auto colon = inner.find(':'); colon != std::string_view::npos) {
            padding = inner.substr(colon + 1);
            inner = inner.substr(0, colon);
        }
        size_t index = 0;
        auto [p, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
        // The whole text before the colon must be a number, so "{}", "{-1}" and "{0x}" are kept.
        if (ec != std::errc() || p != inner.data() + inner.size() || index >= args.size()) {
            out += pattern.substr(i, close - i + 1);  // not a placeholder we can fill: keep it
        } else {
            out += args[index].Render(padding);
        }
        i = close;
    }
    return out;
}

}  // namespace engine
