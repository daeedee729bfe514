#include "engine/resources/JsonDocument.h"

#include <cmath>
#include <limits>

#include "engine/resources/Resources.h"

namespace engine {

namespace {

using nlohmann::json;

// "line L, column C" of a byte offset (the offset of the byte after the fault, as the parser
// reports it).
std::string Position(const std::string& text, size_t after) {
    size_t line = 1, column = 1;
    const size_t end = after == 0 ? 0 : std::min(text.size(), after - 1);
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's messages repeat the position; keep only the description.
std::string Description(const std::string& what) {
    if (auto p = what.find("column "); p != std::string::npos)
        if (auto colon = what.find(": ", p); colon != std::string::npos) return what.substr(colon + 2);
    if (auto p = what.find("] "); p != std::string::npos && what.rfind("[json.exception", 0) == 0)
        return what.substr(p + 2);
    return what;
}

// The first position in the text where arrays and objects nest deeper than the limit, or npos.
// Scanned before parsing, so that the parser never builds such a tree at all.
size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// Builds the tree as the library does, keeping the position of a fault (the library's own
// parse drops it for a number that overflows) and refusing numbers no reader can store.
class Builder : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<json>;
    explicit Builder(json& root) : Base(root, false) {}

    bool number_float(json::number_float_t value, const json::string_t& text) {
        if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) {
            badNumber = text;
            return false;
        }
        return Base::number_float(value, text);
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        errorAt = position;
        error = Description(ex.what());
        return false;
    }

    std::string badNumber;
    size_t errorAt = 0;
    std::string error;
};

}  // namespace

json ParseJsonDocument(const std::string& text, const std::string& file) {
    if (const size_t at = TooDeepAt(text); at != std::string::npos)
        throw ResourceError(file + ": " + Position(text, at + 1) + ": arrays and objects nest deeper than " +
                            std::to_string(kMaxJsonDepth) + " levels");
    json root;
    Builder builder(root);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &builder);
    } catch (const json::exception& e) {  // anything the library raises on its own
        throw ResourceError(file + ": " + Description(e.what()));
    }
    if (!builder.badNumber.empty())
        throw ResourceError(file + ": the number " + builder.badNumber +
                            " is out of range (beyond a 32-bit float, about 3.4e38)");
    if (!ok || !builder.error.empty())
        throw ResourceError(file + ": " + Position(text, builder.errorAt) + ": " +
                            (builder.error.empty() ? std::string("not valid JSON") : builder.error));
    return root;
}

json ReadJsonDocument(const std::string& file) { return ParseJsonDocument(Resources::ReadFile(file), file); }

const char* JsonKindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        case json::value_t::number_float: return "a number with a fraction";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

}  // namespace engine
