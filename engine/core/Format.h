// Format: numbered placeholders as the game's texts write them: "第{0}关", "{0}%", "{0:00}".
// {N} is the N-th argument; {N:00} pads a number with zeros to the width of the zeros.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FormatArg {
public:
    FormatArg(int v) : text_(std::to_string(v)), isNumber_(true), number_(v) {}
    FormatArg(long v) : text_(std::to_string(v)), isNumber_(true), number_(v) {}
    FormatArg(long long v) : text_(std::to_string(v)), isNumber_(true), number_(v) {}
    FormatArg(unsigned v) : text_(std::to_string(v)), isNumber_(true), number_(v) {}
    FormatArg(float v);
    FormatArg(double v);
    FormatArg(bool v) : text_(v ? "True" : "False") {}
    FormatArg(const char* s) : text_(s ? s : "") {}
    FormatArg(std::string s) : text_(std::move(s)) {}
    FormatArg(std::string_view s) : text_(s) {}
    // padding: what follows the colon in "{0:00}"; all zeros pads a whole number to that width.
    std::string Render(std::string_view padding) const;

private:
    std::string text_;
    bool isNumber_ = false;
    long long number_ = 0;
};

std::string FormatList(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view pattern, A&&... args) {
    return FormatList(pattern, {FormatArg(std::forward<A>(args))...});
}

// Shortest text of a float that reads back the same ("2.5", "0.1", "3").
std::string FloatText(double v);

}  // namespace engine
