// Shared set-up of the data tests: tables written into the test's own asset folder (searched
// before the shipped ones), the save file, and the player's start.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/TableManager.h"
#include "data/UserManager.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace data_tests {

class DataTest : public testing_support::EngineTest {
protected:
    // Writes Config/{name}.json with these rows (the text inside the array); the next load
    // reads the new text.
    void WriteTable(const std::string& name, const std::string& rows) {
        WriteAsset("Config/" + name + ".json", "[" + rows + "]");
        e().resources().ReleaseUnused();
    }
    // A stage table with one row per entry: its id is the position + 1, unlocked by default when 1.
    void WriteStages(std::initializer_list<int> unlockDefaults) {
        std::string rows;
        int id = 0;
        for (int u : unlockDefaults) {
            if (!rows.empty()) rows += ",";
            rows += "{\"id\": " + std::to_string(++id) + ", \"cube_num\": \"1,1\", \"star_count\": \"5,10,15\", " +
                    "\"unlock_default\": " + std::to_string(u) + ", \"stage_dis\": 0.28, \"max_hor\": 10, " +
                    "\"max_ver\": 2, \"ver_num\": 0.3}";
        }
        WriteTable("cfg_pstage", rows);
    }
    void LoadTables() { Quillon::Core::TableManager::Instance().LoadTableData(); }
    Quillon::Core::UserManager& Users() { return Quillon::Core::UserManager::Instance(); }
    // Loads the tables and starts the player record.
    Quillon::Core::UPlayer& Start() {
        LoadTables();
        Users().Startup();
        return Users().Owner();
    }
    // A fresh engine on the same data folder: the next run of the game.
    void Restart() { MakeEngine(); }

    std::string SavePath() const { return dataDir() + "/player.dt"; }
    bool SaveExists() const { return std::filesystem::exists(SavePath()); }
    std::string SaveText() const {
        std::ifstream in(SavePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    nlohmann::json Save() const { return nlohmann::json::parse(SaveText()); }
    void WriteSave(const std::string& text) const {
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out << text;
    }
};

}  // namespace data_tests
