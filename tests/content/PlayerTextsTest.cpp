// The texts a player reads come from one table (Config/cfg_text): every text of a window layout
// or game scene that holds words names its key instead, and every key a layout or the game's code
// asks for is in the table, with its Chinese text.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/resources/JsonDocument.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = STAMPSHOP_DEFAULT_ASSETS;
const fs::path kSources = kAssets.parent_path();

// The cannot-start screen speaks without the tables: it shows when one of them is broken.
bool SpeaksWithoutTheTable(const fs::path& file) { return file.filename() == "CannotStart.json"; }

std::set<std::string> TableKeys() {
    std::set<std::string> keys;
    nlohmann::json table = engine::ReadJsonDocument((kAssets / "Config/cfg_text.json").string());
    for (const auto& row : table) {
        EXPECT_TRUE(row.contains("zh") && row["zh"].is_string() && !row["zh"].get<std::string>().empty()) << row.dump();
        keys.insert(row.value("key", std::string()));
    }
    return keys;
}

// Words: a Latin letter or a CJK character (numbers, signs and "x1" style counts are not words).
bool HasWords(const std::string& text) {
    static const std::regex words("[A-Za-z]{2,}|\xE4[\xB8-\xBF]|[\xE5-\xE9][\x80-\xBF]");
    return std::regex_search(text, words);
}

// Calls fn(path in the document, Text component) for every Text of a layout or scene document.
template <class Fn>
void EachText(const nlohmann::json& node, const std::string& path, Fn&& fn) {
    if (!node.is_object()) return;
    const std::string here = path + "/" + node.value("name", std::string("?"));
    if (node.contains("components"))
        for (const auto& c : node["components"])
            if (c.value("type", std::string()) == "Text") fn(here, c);
    for (const char* list : {"children", "objects"})
        if (node.contains(list))
            for (const auto& child : node[list]) EachText(child, here, fn);
}

std::vector<fs::path> PlayerDocuments() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(kAssets / "UI"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    for (const char* scene : {"main", "loading", "lobby"}) out.push_back(kAssets / "Scenes" / (std::string(scene) + ".json"));
    return out;
}

TEST(PlayerTexts, EveryWindowTextWithWordsNamesAKeyOfTheTable) {
    const std::set<std::string> keys = TableKeys();
    for (const fs::path& file : PlayerDocuments()) {
        if (!fs::exists(file)) continue;
        const nlohmann::json doc = engine::ReadJsonDocument(file.string());
        EachText(doc, "", [&](const std::string& where, const nlohmann::json& text) {
            const std::string what = fs::relative(file, kAssets).generic_string() + " " + where;
            if (text.contains("key")) {
                EXPECT_TRUE(keys.count(text["key"].get<std::string>())) << what << ": no text \"" << text["key"] << "\"";
            } else if (!SpeaksWithoutTheTable(file)) {
                EXPECT_FALSE(HasWords(text.value("text", std::string())))
                    << what << " holds the words \"" << text.value("text", std::string()) << "\" instead of a key";
            }
        });
    }
}

TEST(PlayerTexts, EveryKeyTheCodeAsksForIsInTheTable) {
    const std::set<std::string> keys = TableKeys();
    const std::regex ask(R"re(Texts::(?:Get|Format)\(\s*"([^"]+)")re");
    int asked = 0;
    for (const char* folder : {"core", "data", "ui", "screens", "workshop", "press", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(kSources / folder)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (auto it = std::sregex_iterator(source.begin(), source.end(), ask); it != std::sregex_iterator(); ++it) {
                ++asked;
                const std::string key = (*it)[1];
                EXPECT_TRUE(keys.count(key)) << fs::relative(e.path(), kSources).generic_string() << " asks for \"" << key
                                             << "\", which Config/cfg_text.json does not have";
            }
        }
    }
    EXPECT_GT(asked, 5) << "the code's own texts are asked for through Texts";
}

}  // namespace
