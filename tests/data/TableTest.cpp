// Configuration tables: the JSON rules of a row, duplicate ids, reloads, and load failures that
// name the table, the row and the field while the tables before stay loaded.
#include <gtest/gtest.h>

#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "data/DataTestFixture.h"

using Quillon::Core::TableData;
using Quillon::Core::TableLoadError;
using Quillon::Core::TableManager;

namespace {

// Writes small table files, loads them through TableData for one table or TableManager for the
// whole set, and looks at the rows or at the error message. A table keeps two views of its rows, a
// list in file order and a map by id, and a reload treats them differently: the list is replaced,
// the map is added to. The tables are shared instances, so what a test sees depends on the loads
// made before in its body.
class Tables : public data_tests::DataTest {
protected:
    // The message of the TableLoadError that loading the stage table raises ("" if none).
    std::string StageLoadError() {
        e().resources().ReleaseUnused();  // the file was rewritten: read it again
        try {
            TableData<PStage>::Instance().LoadData("cfg_pstage");
        } catch (const TableLoadError& e) {
            // Inside this handler e is the exception and hides the fixture's e(). An exception of
            // another type is not caught and fails the test.
            return e.what();
        }
        // A load that succeeds by mistake is still noticed: searching the empty text for a
        // fragment gives npos, which the callers reject.
        return "";
    }
};

TEST_F(Tables, RowsComeInFileOrderAndALaterDuplicateIdWinsInTheMapOnly) {
    WriteTable("cfg_pcube", R"({"id": 3, "star_count": 1}, {"id": 1, "star_count": 2}, {"id": 3, "star_count": 9})");
    auto& table = TableData<PCube>::Instance();
    // Before the first load the list is null, not empty. As the table is a shared instance, this
    // also needs rows from earlier tests to be gone.
    EXPECT_EQ(table.GetDataList(), nullptr);
    table.LoadData("cfg_pcube");
    const auto* rows = table.GetDataList();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0]->star_count, 1);
    EXPECT_EQ((*rows)[2]->star_count, 9);
    ASSERT_NE(table.GetDataByKey(3), nullptr);
    EXPECT_EQ(table.GetDataByKey(3)->star_count, 9);
    // Compares addresses: the map leads to the same row object as the list, not to a copy.
    EXPECT_EQ(table.GetDataByKey(3), (*rows)[2].get());
    EXPECT_EQ(table.GetDataByKey(7), nullptr);
}

TEST_F(Tables, MembersAreMatchedByExactNameUnknownOnesSkippedMissingOnesDefault) {
    // "Max_hor" differs from the field just in its capital letter and must not set it. A null for
    // a text field leaves the default, as if the member were absent, and 0.5e1 is read as 5.
    WriteTable("cfg_pstage", R"({"id": 4, "note": "ignored", "Max_hor": 99, "max_hor": 6, "stage_dis": 2,
                                 "ver_num": 0.5e1, "tip": null, "cube_num": "3,1,2"})");
    TableData<PStage>::Instance().LoadData("cfg_pstage");
    const PStage* row = TableData<PStage>::Instance().GetDataByKey(4);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->max_hor, 6);
    EXPECT_FLOAT_EQ(row->stage_dis, 2.0f);  // an integer fills a float field
    EXPECT_FLOAT_EQ(row->ver_num, 5.0f);
    EXPECT_EQ(row->tip, "");
    EXPECT_EQ(row->cube_num, "3,1,2");
    EXPECT_EQ(row->max_ver, 0);
    EXPECT_EQ(row->star_count, "");
    EXPECT_EQ(row->click_move, 0);
}

TEST_F(Tables, AValueOfTheWrongKindFailsTheLoadNamingTableRowAndField) {
    struct Case {
        const char* rows;
        const char* expected;  // fragment of the message after the table's name
    };
    // The kind of the JSON number decides, not its value: 2.0 is refused for an integer field
    // though it is whole. 3000000000 is an integer but above the 32-bit limit of 2147483647. In
    // the last case the row itself is 7, so there is no field to name.
    const Case cases[] = {
        {R"({"id": 1}, {"id": 2, "max_hor": 2.5})",
         R"(row 1 (counting from 0), field "max_hor" must be an integer, not a number with a fraction 2.5)"},
        {R"({"id": 1, "max_ver": 2.0})", R"(row 0 (counting from 0), field "max_ver" must be an integer)"},
        {R"({"id": 3000000000})", R"(field "id" must be an integer in the 32-bit range)"},
        {R"({"id": 1, "click_move": true})", R"(field "click_move" must be an integer, not a boolean)"},
        {R"({"id": 1, "stage_dis": "0.3"})", R"(field "stage_dis" must be a number, not a text "0.3")"},
        {R"({"id": 1, "cube_num": 112})", R"(field "cube_num" must be a text, not a whole number 112)"},
        {R"({"id": 1}, 7)", R"(row 1 (counting from 0) must be an object)"},
    };
    for (const Case& c : cases) {
        WriteTable("cfg_pstage", c.rows);
        const std::string message = StageLoadError();
        // The message carries the resource name and, in brackets, the file, so these are looked
        // for separately from the fragment about row and field.
        EXPECT_NE(message.find("table Config/cfg_pstage ("), std::string::npos) << message;
        EXPECT_NE(message.find("cfg_pstage.json)"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_TRUE(engine::log::Contains(c.expected)) << "the failure is also logged";
    }
}

// Each of these once escaped the loader (an exception without the file's name, a stack overflow
// in the message) or loaded and skewed the game (a negative weight in the board draw).
TEST_F(Tables, NumbersOutOfRangeDeepRowsAndNegativeWeightsFailNamingFileAndRow) {
    struct Case {
        const char* table;
        std::string rows;
        std::vector<std::string> expected;
    };
    // 1e400 is beyond a double (about 1.8e308), so the JSON parser refuses it and reports a line
    // and column. -1e39 fits a double but not a 32-bit float (about 3.4e38), so it parses and is
    // refused later. The third text nests 60000 arrays, which must end in an error and not exhaust
    // the stack.
    const Case cases[] = {
        {"cfg_pstage", R"({"id": 1, "stage_dis": 1e400})", {"cfg_pstage.json: line 1, column", "1e400"}},
        {"cfg_pstage", R"({"id": 1, "ver_num": -1e39})", {"cfg_pstage.json", "-1e39", "32-bit float"}},
        {"cfg_pstage", R"({"id": 1, "tip": )" + std::string(60000, '[') + std::string(60000, ']') + "}",
         {"cfg_pstage.json: line 1, column", "nest deeper than"}},
        {"cfg_pcube", R"({"id": 1, "cube_weight": 5}, {"id": 4, "cube_weight": -3})",
         {"cfg_pcube.json), row 1 (counting from 0), field \"cube_weight\" must be 0 or more, not -3"}},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters, as the nested row is more than 120000 long.
        SCOPED_TRACE(c.rows.substr(0, 60));
        WriteTable(c.table, c.rows);
        std::string message;
        try {
            // Goes through the whole load, so cfg_pstage must be sound for cfg_pcube to be
            // reached; that is why each case repairs its file at the end.
            TableManager::Instance().LoadTableData();
        } catch (const TableLoadError& e) {
            message = e.what();
        }
        // An empty message means that nothing was thrown.
        ASSERT_FALSE(message.empty());
        for (const std::string& fragment : c.expected)
            EXPECT_NE(message.find(fragment), std::string::npos) << fragment << " in " << message;
        WriteTable(c.table, R"({"id": 1})");  // the next case starts from sound tables
    }
}

TEST_F(Tables, AFileThatIsNoArrayOrNoJsonOrMissingFailsWithItsName) {
    // WriteTable takes just the rows, while WriteAsset writes the text as given, so the file here
    // can be something other than an array.
    WriteAsset("Config/cfg_pstage.json", R"({"id": 1})");
    EXPECT_NE(StageLoadError().find("must be a JSON array of rows, not an object"), std::string::npos);
    WriteAsset("Config/cfg_pstage.json", "[{\"id\": 1},\n {\"id\": }]");
    const std::string broken = StageLoadError();
    EXPECT_NE(broken.find("cfg_pstage.json"), std::string::npos) << broken;
    EXPECT_NE(broken.find("line 2"), std::string::npos) << broken;
    try {
        // This test writes no cfg_pstar. FAIL ends the test if the load returns normally.
        TableData<PStar>::Instance().LoadData("cfg_pstar");
        FAIL() << "a missing table must fail";
    } catch (const TableLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Config/cfg_pstar is missing"), std::string::npos) << e.what();
    }
}

TEST_F(Tables, AFailedReloadChangesNothingAndAGoodOneKeepsOldIdsInTheMap) {
    auto& table = TableData<PCube>::Instance();
    WriteTable("cfg_pcube", R"({"id": 1, "cube_weight": 5}, {"id": 2, "cube_weight": 6})");
    table.LoadData("cfg_pcube");
    // The first row is good and the second is not. Row 2 must still read 6 afterwards, so a load
    // has to check the whole file before it replaces anything.
    WriteTable("cfg_pcube", R"({"id": 2, "cube_weight": 60}, {"id": 3, "cube_weight": "x"})");
    EXPECT_THROW(table.LoadData("cfg_pcube"), TableLoadError);
    EXPECT_EQ(table.GetDataList()->size(), 2u);
    EXPECT_EQ(table.GetDataByKey(2)->cube_weight, 6);
    EXPECT_EQ(table.GetDataByKey(3), nullptr);

    WriteTable("cfg_pcube", R"({"id": 2, "cube_weight": 60})");
    table.LoadData("cfg_pcube");
    // The list now shows the new file alone, while the map still answers for id 1. Code that needs
    // the current rows must walk the list; a lookup by key may return a row the file no longer
    // has.
    EXPECT_EQ(table.GetDataList()->size(), 1u);
    EXPECT_EQ(table.GetDataByKey(2)->cube_weight, 60);
    ASSERT_NE(table.GetDataByKey(1), nullptr);  // the map is not emptied by a new load
    EXPECT_EQ(table.GetDataByKey(1)->cube_weight, 5);
}

TEST_F(Tables, LoadTableDataStopsAtTheFailingTableAndKeepsTheOnesBefore) {
    WriteTable("cfg_pbrush", R"({"id": 1, "need_cube": 6.5})");
    TableManager& tables = TableManager::Instance();
    try {
        tables.LoadTableData();
        FAIL() << "the broken press-level table must fail the load";
    } catch (const TableLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Config/cfg_pbrush"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"need_cube\""), std::string::npos) << e.what();
    }
    // The order of loading shows here: settings and stages come before the press levels and stay,
    // while the failing table and the two checked after it remain null.
    EXPECT_NE(tables.GetPConfigData(), nullptr);
    EXPECT_NE(tables.GetPStageData(), nullptr);
    EXPECT_EQ(tables.GetPBrushData(), nullptr);
    EXPECT_EQ(tables.GetPPunchData(), nullptr);
    EXPECT_EQ(tables.GetPCubeData(), nullptr);
    // A lookup in a table that was never loaded gives null as well, so callers need one check for
    // both cases.
    EXPECT_EQ(tables.GetPPunchByKey(1), nullptr);
}

TEST_F(Tables, AStageRowListsItsBoardsAndAMissingLevelIsAbsent) {
    WriteTable("cfg_pstage", R"({"id": 1, "cube_num": "3,1,2", "star_count": "10,20,30"})");
    LoadTables();
    const PStage* row = TableManager::Instance().GetPStageByKey(1);
    ASSERT_NE(row, nullptr);
    // The list stays plain text in the row; splitting it is left to the reader of the field.
    EXPECT_EQ(row->cube_num, "3,1,2");
    EXPECT_EQ(TableManager::Instance().GetPStageByKey(2), nullptr);
}

}  // namespace
