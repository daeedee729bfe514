// The text table: every text the player reads, by key, in the game's own language or another
// column; what a broken table says; and a window text named by its key.
#include <gtest/gtest.h>

#include "data/DataTestFixture.h"
#include "data/TableReader.h"
#include "data/Texts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using Quillon::Core::TableLoadError;
using Quillon::Core::Texts;

// Writes small text tables and reads them back through Texts, covering the language fallback,
// missing keys, broken rows and window texts named by key. WriteTable also drops unused resources,
// so a table written later in a test is read in its new form. Where only the load itself matters,
// a test calls Texts::Load and examines the error.
class TextTable : public data_tests::DataTest {};

TEST_F(TextTable, ATextComesInTheChosenLanguageElseInTheGamesOwn) {
    WriteTable("cfg_text", R"({"key": "pause", "zh": "暂停", "en": "PAUSE"},
                              {"key": "level", "zh": "第 {0} 单", "en": "LEVEL {0}"},
                              {"key": "nudge", "zh": "按住不放"})");
    EXPECT_EQ(Texts::Get("pause"), "暂停");
    // The first argument takes the place of {0}.
    EXPECT_EQ(Texts::Format("level", 8), "第 8 单");
    // The language changes after texts were already read, so the later lookups must not return
    // remembered Chinese ones. The row "nudge" has no "en" and stays as it was.
    Texts::SetLanguage("en");
    EXPECT_EQ(Texts::Get("pause"), "PAUSE");
    EXPECT_EQ(Texts::Format("level", 8), "LEVEL 8");
    EXPECT_EQ(Texts::Get("nudge"), "按住不放") << "a text the second column lacks falls back";
}

TEST_F(TextTable, AMissingKeyShowsItselfWithOneWarning) {
    WriteTable("cfg_text", R"({"key": "pause", "zh": "暂停"})");
    // Leaves only the lines of the two lookups below to be counted; they must share one warning.
    engine::log::ClearCaptured();
    EXPECT_EQ(Texts::Get("no.such.text"), "no.such.text");
    EXPECT_EQ(Texts::Get("no.such.text"), "no.such.text");
    EXPECT_EQ(engine::log::Matching("has no text \"no.such.text\"").size(), 1u);
    EXPECT_FALSE(Texts::Has("no.such.text"));
}

// A table's rows together with a piece of text that the load error has to contain.
struct BrokenText {
    const char* name;
    const char* rows;
    const char* says;
};

// Goes through the cases in one test; a case that loads is recorded with ADD_FAILURE, so the
// remaining ones still run. The message must name the fault and the table, since that is what
// someone editing the table has to go by.
TEST_F(TextTable, ABrokenTableFailsTheLoadNamingTheRowAndTheField) {
    for (BrokenText c : {BrokenText{"NoKey", R"({"zh": "暂停"})", "field \"key\" is missing"},
                         BrokenText{"NoChinese", R"({"key": "pause", "en": "PAUSE"})", "field \"zh\" is missing"},
                         BrokenText{"TwiceTheSameKey", R"({"key": "a", "zh": "一"}, {"key": "a", "zh": "二"})",
                                    "\"a\" is given twice"},
                         BrokenText{"NotAText", R"({"key": "a", "zh": 3})", "must be a text"}}) {
        WriteTable("cfg_text", c.rows);
        try {
            Texts::Load();
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const TableLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("Config/cfg_text"), std::string::npos) << e.what();
        }
    }
}

TEST_F(TextTable, AWindowTextNamedByItsKeyIsLookedUpUnlessCodeSetsOne) {
    WriteTable("cfg_text", R"({"key": "resume", "zh": "继续"})");
    WriteAsset("UI/KeyedText.json", R"({"name": "KeyedText", "layer": "UI",
        "components": [{"type": "Text", "key": "resume", "text": "placeholder"}]})");
    // Set before the layout is instantiated, so the lookup is in place when the component needs
    // its text. "placeholder" would show up if the key were ignored.
    e().ui().SetTextSource([](const std::string& key) { return Texts::Get(key); });
    auto layout = e().resources().Load<engine::Template>("UI/KeyedText");
    ASSERT_TRUE(layout);
    EXPECT_EQ(engine::Instantiate(*layout).GetComponent<engine::Text>()->text(), "继续");
    // A second instance, so the first check is not affected by SetText.
    engine::Text& set = *engine::Instantiate(*layout).GetComponent<engine::Text>();
    set.SetText("3");
    EXPECT_EQ(set.text(), "3") << "what code sets stays";
}

}  // namespace
