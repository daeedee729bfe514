/*
 * Turns a JSON table resource into a series of row callbacks with strict type checks.
 * ReadTableRows loads and parses the text, then wraps each array element in a JsonRowReader and
 * hands it to the caller, which pulls its fields through the Int, Float and Text calls. A bad
 * field throws from inside the callback with its full location already in the message, and the
 * loop logs it once before passing it on.
 */
#include "data/TableReader.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"

namespace Quillon::Core {

namespace {

using nlohmann::json;

std::string DescribeValue(const json& v) {
    std::string text = v.dump();
    // A long value is cut to 37 characters plus three dots, so the quoted text never exceeds 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(engine::JsonKindName(v)) + " " + text;
}

class JsonRowReader final : public TableRowReader {
public:
    JsonRowReader(const json& row, const std::string& where) : row_(row), where_(where) {}

    void Int(const char* name, int& field) override {
        const json* v = Member(name);
        if (!v) return;
        if (v->is_number_integer()) {
            // The library keeps non-negative parsed integers as unsigned, so those are compared as
            // uint64_t: 3000000000 is refused here instead of wrapping in the cast below. Negative
            // values need both bounds checked as int64_t.
            const bool fits = v->is_number_unsigned()
                                  ? v->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                  : v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        v->get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (fits) {
                field = static_cast<int>(v->get<int64_t>());
                return;
            }
            Fail(name, "must be an integer in the 32-bit range, not " + DescribeValue(*v));
        }
        // A number written with a fraction or exponent ends up here even when its value is whole:
        // 2.0 is refused for an int field. So is an explicit null, which does not count as a
        // missing member.
        Fail(name, "must be an integer, not " + DescribeValue(*v));
    }

    void Float(const char* name, float& field) override {
        const json* v = Member(name);
        if (!v) return;
        if (!v->is_number()) Fail(name, "must be a number, not " + DescribeValue(*v));
        field = v->get<float>();
    }

    void Text(const char* name, std::string& field) override {
        const json* v = Member(name);
        if (!v) return;
        if (v->is_null()) {
            field.clear();
            return;
        }
        if (!v->is_string()) Fail(name, "must be a text, not " + DescribeValue(*v));
        field = v->get<std::string>();
    }

    [[noreturn]] void Refuse(const char* name, const std::string& what) override { Fail(name, what); }

private:
    const json* Member(const char* name) const {
        auto it = row_.find(name);
        return it == row_.end() ? nullptr : &*it;
    }
    [[noreturn]] void Fail(const char* name, const std::string& what) const {
        throw TableLoadError(where_ + ", field \"" + name + "\" " + what);
    }

    // Both members are references, so the row element and its location text must outlive the
    // reader; ReadTableRows keeps them alive for one pass of its loop.
    const json& row_;
    const std::string& where_;
};

[[noreturn]] void FailLoad(const std::string& message) {
    engine::log::Error(message);
    throw TableLoadError(message);
}

}  // namespace

void ReadTableRows(const std::string& tableName, const std::function<void(TableRowReader&)>& readRow) {
    const std::string path = "Config/" + tableName;
    engine::Resources& resources = engine::Engine::Current().resources();
    std::shared_ptr<engine::TextAsset> asset;
    try {
        asset = resources.Load<engine::TextAsset>(path);
    } catch (const std::exception& e) {
        FailLoad("table " + path + " cannot be read: " + e.what());
    }
    if (!asset) FailLoad("table " + path + " is missing (no file for it under the asset folders)");
    // Messages name the resource path when the asset reports no file of its own.
    const std::string file = asset->file().empty() ? path : asset->file();
    const std::string table = "table " + path + " (" + file + ")";

    json document;
    try {
        document = engine::ParseJsonDocument(asset->text(), file);
    } catch (const std::exception& e) {
        FailLoad("table " + path + " is not valid JSON: " + e.what());
    }
    if (!document.is_array()) FailLoad(table + " must be a JSON array of rows, not " + engine::JsonKindName(document));

    for (size_t index = 0; index < document.size(); ++index) {
        const json& element = document[index];
        const std::string where = table + ", row " + std::to_string(index) + " (counting from 0)";
        if (!element.is_object()) FailLoad(where + " must be an object, not " + DescribeValue(element));
        JsonRowReader reader(element, where);
        try {
            readRow(reader);
        } catch (const TableLoadError& e) {
            // Fail only throws, so the error is logged here. Exceptions of other types from the
            // callback pass through unlogged.
            FailLoad(e.what());
        }
    }
}

}  // namespace Quillon::Core
