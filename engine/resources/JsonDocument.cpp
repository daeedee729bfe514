#include "engine/resources/JsonDocument.h"

#include "engine/resources/Resources.h"

namespace engine {

nlohmann::json ParseJsonDocument(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1, column = 1;
        size_t end = e.byte == 0 ? 0 : std::min(text.size(), size_t(e.byte) - 1);
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') { ++line; column = 1; }
            else ++column;
        }
        std::string what = e.what();
        // The library's text repeats the position; keep only its description.
        if (auto p = what.find("column "); p != std::string::npos)
            if (auto colon = what.find(": ", p); colon != std::string::npos) what = what.substr(colon + 2);
        throw ResourceError(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                            ": " + what);
    }
}

nlohmann::json ReadJsonDocument(const std::string& file) { return ParseJsonDocument(Resources::ReadFile(file), file); }

const char* JsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "a whole number";
        case nlohmann::json::value_t::number_float: return "a number with a fraction";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

}  // namespace engine
