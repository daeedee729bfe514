/*
 * Keeps the text table in per-engine state, with the languages of a row side by side, so a change
 * of language needs no reload. Get and Has load the table on first use; if that load throws,
 * loaded stays false and the next call tries again.
 */
#include "data/Texts.h"

#include <map>
#include <set>

#include "data/TableReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Quillon::Core {

namespace {

struct Row {
    std::map<std::string, std::string, std::less<>> byLanguage;
};

struct State {  // one per engine
    bool loaded = false;
    std::string language = Texts::kDefaultLanguage;
    std::map<std::string, Row, std::less<>> rows;
    // Load does not clear this, so a key still missing after a reload is not warned about again.
    std::set<std::string, std::less<>> warned;
    // Get returns a reference to this, so the next missing key overwrites what an earlier caller
    // still holds.
    std::string shown;  // the key shown for a missing text
};

State& TheState() { return engine::Engine::Current().ClassData<State>(); }

// Reads the columns a row may have: the key, the default language and the ones added beside it.
constexpr const char* kColumns[] = {"zh", "en"};

}  // namespace

void Texts::Load() {
    State& s = TheState();
    std::map<std::string, Row, std::less<>> rows;
    ReadTableRows(kTable, [&](TableRowReader& r) {
        std::string key;
        r.Text("key", key);
        if (key.empty()) r.Refuse("key", "is missing or empty");
        Row row;
        for (const char* column : kColumns) {
            std::string text;
            r.Text(column, text);
            // Empty cells are not stored, so Get treats them as lacking and falls back.
            if (!text.empty()) row.byLanguage[column] = std::move(text);
        }
        // Get relies on this: its last look-up dereferences the default text without a test.
        if (!row.byLanguage.count(kDefaultLanguage))
            r.Refuse(kDefaultLanguage, "is missing for the key \"" + key + "\" (every text needs its Chinese one)");
        if (rows.count(key)) r.Refuse("key", "\"" + key + "\" is given twice");
        rows.emplace(std::move(key), std::move(row));
    });
    // Replaced only after the whole table has read well, so a failed reload keeps the old texts.
    // References Get gave out into the old rows end here.
    s.rows = std::move(rows);
    s.loaded = true;
}

const std::string& Texts::Get(std::string_view key) {
    State& s = TheState();
    if (!s.loaded) Load();
    auto it = s.rows.find(key);
    if (it == s.rows.end()) {
        if (s.warned.insert(std::string(key)).second)
            engine::log::Warning("Config/" + std::string(kTable) + " has no text \"" + std::string(key) + "\": the key is shown");
        s.shown = std::string(key);
        return s.shown;
    }
    const auto& texts = it->second.byLanguage;
    if (auto t = texts.find(s.language); t != texts.end()) return t->second;
    return texts.find(std::string_view(kDefaultLanguage))->second;
}

bool Texts::Has(std::string_view key) {
    State& s = TheState();
    if (!s.loaded) Load();
    return s.rows.count(key) > 0;
}

// The name is not checked: with a column outside kColumns, such as "fr", texts come out in the
// default language.
void Texts::SetLanguage(std::string column) { TheState().language = std::move(column); }

const std::string& Texts::Language() { return TheState().language; }

}  // namespace Quillon::Core
