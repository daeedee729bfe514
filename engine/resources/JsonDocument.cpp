#include "engine/resources/JsonDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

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
    Builder(json& root, const JsonReading& reading) : Base(root, false), reading_(reading) {}

    bool null() { return Item(), Base::null(); }
    bool boolean(bool v) { return Item(), Base::boolean(v); }
    bool number_integer(json::number_integer_t v) { return Item(), Base::number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Item(), Base::number_unsigned(v); }
    bool string(json::string_t& v) { return Item(), Base::string(v); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        Item();
        if (reading_.floatsWithinFloatRange &&
            (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))) {
            badNumber = text;
            return false;
        }
        return Base::number_float(value, text);
    }
    // Where members are watched for repeats: the path of each open array and object, and the
    // names seen in each object.
    bool start_object(std::size_t n) {
        if (reading_.repeatedMembers) open_.push_back({Here(), {}, false, 0});
        return Base::start_object(n);
    }
    bool end_object() {
        if (reading_.repeatedMembers) Close();
        return Base::end_object();
    }
    bool start_array(std::size_t n) {
        if (reading_.repeatedMembers) open_.push_back({Here(), {}, true, 0});
        return Base::start_array(n);
    }
    bool end_array() {
        if (reading_.repeatedMembers) Close();
        return Base::end_array();
    }
    bool key(json::string_t& name) {
        if (reading_.repeatedMembers && !open_.empty()) {
            Open& o = open_.back();
            if (!o.names.insert(name).second) {
                const std::string where = o.path.empty() ? name : o.path + "." + name;
                auto& list = *reading_.repeatedMembers;
                if (std::find(list.begin(), list.end(), where) == list.end()) list.push_back(where);
            }
            o.lastKey = name;
        }
        return Base::key(name);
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

private:
    struct Open {
        std::string path;
        std::set<std::string> names;
        bool isArray;
        size_t items;
        std::string lastKey;
    };
    // The path of the value about to start, in the form "StageList[2]".
    std::string Here() {
        if (open_.empty()) return "";
        Open& o = open_.back();
        if (o.isArray) return o.path + "[" + std::to_string(o.items++) + "]";
        return o.path.empty() ? o.lastKey : o.path + "." + o.lastKey;
    }
    // A plain value takes its place in the array it is in.
    void Item() {
        if (reading_.repeatedMembers && !open_.empty() && open_.back().isArray) ++open_.back().items;
    }
    void Close() {
        if (!open_.empty()) open_.pop_back();
    }

    const JsonReading& reading_;
    std::vector<Open> open_;
};

}  // namespace

json ParseJsonDocument(const std::string& text, const std::string& file, const JsonReading& reading) {
    if (const size_t at = TooDeepAt(text); at != std::string::npos)
        throw ResourceError(file + ": " + Position(text, at + 1) + ": arrays and objects nest deeper than " +
                            std::to_string(kMaxJsonDepth) + " levels");
    json root;
    Builder builder(root, reading);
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
