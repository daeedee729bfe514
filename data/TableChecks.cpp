/*
 * Judges setting values one at a time, then the loaded tables as a whole, both from the one list
 * kRules. CheckSetting hands a fault back as text, while CheckTablesForPlay reports through
 * Refuse, which logs and throws, so its first fault ends the check. The whole-table check counts
 * rows and compares the two board counts but does not look at setting ranges again: it relies on
 * CheckSetting having passed the values.
 */
#include "data/TableChecks.h"

#include <map>
#include <sstream>
#include <vector>

#include "core/Const.h"
#include "data/TableManager.h"
#include "data/TableReader.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace Quillon::Core {

namespace {

// Seconds takes decimals, Count one whole number, Counts a comma-separated list of whole numbers,
// Flag exactly 0 or 1.
enum class Kind { Seconds, Count, Counts, Flag };

// Every setting the game reads, with the kind and range its readers can live with.
struct Rule {
    const char* key;
    Kind kind;
    // Both ends are allowed. For Counts they bound the items, not the length of the list; Flag
    // does not use them.
    double min, max;
};
// A setting added here is at once checked for its value, required exactly once in the table and
// reported by SettingKeysRead. A key left out passes CheckSetting with any value.
const Rule kRules[] = {
    {Const::KEY_CUBE_TIME, Kind::Seconds, 0, kMaxMoveSeconds},
    {Const::KEY_PACKING_TIMES, Kind::Count, 0, 100},
    {Const::KEY_PACKING_ANIM, Kind::Seconds, 0, kMaxMoveSeconds},
    {Const::KEY_ADDCOUNTTIME_ANIM, Kind::Seconds, 0, kMaxMoveSeconds},
    {Const::KEY_HINDER_ANIM_TIME_ANIM, Kind::Seconds, 0, kMaxMoveSeconds},
    {Const::KEY_MIN_CUBE_COUNT, Kind::Count, 1, kMaxBoardsPerLevel},
    {Const::KEY_MAX_CUBE_COUNT, Kind::Count, 1, kMaxBoardsPerLevel},
    {Const::KEY_LOCK_PUNCH_LEVELTIMES, Kind::Count, 1, 1000},
    {Const::KEY_STAR_COUNT, Kind::Counts, 0, 1000000},
    {Const::KEY_NO_OPERATION_TIME, Kind::Seconds, 0.5, 3600},
    {Const::KEY_MOVE_STAGE, Kind::Flag, 0, 1},
};

}  // namespace

std::vector<std::string> SettingKeysRead() {
    std::vector<std::string> keys;
    for (const Rule& r : kRules) keys.push_back(r.key);
    keys.push_back(Const::KEY_CUBE_BANDS);  // read as a table of its own (data/CubeDraw.h)
    return keys;
}

namespace {

std::string Range(const Rule& r) {
    std::ostringstream s;
    s << r.min << " to " << r.max;
    return s.str();
}

bool Whole(const std::string& text, long& out) { return engine::ReadWholeNumber(text, out); }
bool Number(const std::string& text, double& out) { return engine::ReadDecimal(text, out); }

// The value as the game's readers see it: the part before the first "f".
std::string AsRead(const std::string& value) { return value.substr(0, value.find('f')); }

// An empty text gives no items, which callers test with empty(). "4,7,2" gives three; a comma at
// the very end adds no empty item, but two commas in a row do.
std::vector<std::string> Items(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) out.push_back(item);
    return out;
}

[[noreturn]] void Refuse(const std::string& what) {
    engine::log::Error(what);
    throw TableLoadError(what);
}

// Call it only once the config table is known to be loaded and the key to occur once: the list is
// dereferenced straight away, and a later row would overwrite the number of an earlier one.
long SettingCount(const char* key) {
    long n = 0;
    for (const auto& row : *TableManager::Instance().GetPConfigData())
        if (row->key == key) Whole(AsRead(row->value), n);
    return n;
}

}  // namespace

std::optional<std::string> CheckSetting(const std::string& key, const std::string& value) {
    for (const Rule& r : kRules) {
        if (key != r.key) continue;
        // The checks work on the cut text but the message quotes the value as written: "0.3f" is
        // judged as 0.3 and shown as "0.3f".
        const std::string read = AsRead(value);
        const std::string said = "of the setting " + key + ", \"" + value + "\",";
        switch (r.kind) {
            case Kind::Seconds: {
                double v = 0;
                if (!Number(read, v) || v < r.min || v > r.max)
                    return said + " must be a number of seconds from " + Range(r);
                return std::nullopt;
            }
            case Kind::Count: {
                long v = 0;
                if (!Whole(read, v) || v < r.min || v > r.max) return said + " must be a whole number from " + Range(r);
                return std::nullopt;
            }
            case Kind::Counts: {
                const auto items = Items(read);
                // A value such as "f" is cut to nothing and has no items; without this test the
                // loop below would let it pass.
                if (items.empty()) return said + " must list whole numbers, separated by commas";
                for (const std::string& item : items) {
                    long v = 0;
                    if (!Whole(item, v) || v < r.min || v > r.max)
                        return said + " must list whole numbers from " + Range(r) + ", separated by commas";
                }
                return std::nullopt;
            }
            case Kind::Flag:
                // This compares text, not numbers: "1f" passes after the cut, "01" and "1.0" do
                // not.
                if (read != "0" && read != "1") return said + " must be 0 or 1";
                return std::nullopt;
        }
    }
    return std::nullopt;
}

void CheckTablesForPlay() {
    const TableManager& tables = TableManager::Instance();
    const auto* config = tables.GetPConfigData();
    const auto* stages = tables.GetPStageData();
    const auto* cubes = tables.GetPCubeData();
    // Has to come first, because the steps below dereference these lists and SettingCount fetches
    // the config list again.
    if (!config || !stages || !cubes || !tables.GetPPunchData() || !tables.GetPBrushData())
        Refuse("the tables are not all loaded");

    std::map<std::string, int> rowsOfKey;
    for (const auto& row : *config) ++rowsOfKey[row->key];
    for (const Rule& r : kRules) {
        const int n = rowsOfKey[r.key];
        if (n != 1)
            Refuse("table Config/cfg_pconfig " + std::string(n == 0 ? "has no row for" : "has several rows for") +
                   " the setting " + r.key + ", which the game reads");
    }
    // Runs after the row counts, so both settings have exactly one row here. Equal values pass: 5
    // and 5 fix the number of boards.
    if (SettingCount(Const::KEY_MIN_CUBE_COUNT) > SettingCount(Const::KEY_MAX_CUBE_COUNT))
        Refuse(std::string("table Config/cfg_pconfig: the setting ") + Const::KEY_MIN_CUBE_COUNT + " is more than " +
               Const::KEY_MAX_CUBE_COUNT);

    if (stages->empty()) Refuse("table Config/cfg_pstage has no stages");
    if (stages->size() > size_t(kMaxStages))
        Refuse("table Config/cfg_pstage has " + std::to_string(stages->size()) + " stages, more than " +
               std::to_string(kMaxStages));
    for (size_t i = 0; i < stages->size(); ++i) {
        const PStage& s = *(*stages)[i];
        // The position counts from 0. The list keeps rows that share an id, so the id alone may
        // not tell which row is meant.
        const std::string where = "table Config/cfg_pstage, row " + std::to_string(i) + " (id " + std::to_string(s.id) + ")";
        const auto boards = Items(s.cube_num);
        if (boards.empty()) Refuse(where + ": cube_num names no boards");
        // Repeated boards count each time: "2,2,5" is three boards towards the limit.
        if (boards.size() > size_t(kMaxBoardsPerLevel))
            Refuse(where + ": cube_num names " + std::to_string(boards.size()) + " boards, more than " +
                   std::to_string(kMaxBoardsPerLevel));
        for (const std::string& board : boards) {
            long id = 0;
            if (!Whole(board, id) || !tables.GetPCubeByKey(int(id)))
                Refuse(where + ": cube_num \"" + s.cube_num + "\" names the board \"" + board +
                       "\", which Config/cfg_pcube does not have");
        }
        for (const std::string& star : Items(s.star_count)) {
            long v = 0;
            if (!Whole(star, v) || v < 0)
                Refuse(where + ": star_count \"" + s.star_count + "\" must list whole numbers, separated by commas");
        }
    }
    // What a new player starts with, and the reward board every drawn level gets.
    for (int head : {1, 13})
        if (!tables.GetPPunchByKey(head))
            Refuse("table Config/cfg_ppunch has no row " + std::to_string(head) + ", a press head every new player owns");
    if (!tables.GetPBrushByKey(1)) Refuse("table Config/cfg_pbrush has no row 1, the upgrade level of a new player");
    if (!tables.GetPCubeByKey(2)) Refuse("table Config/cfg_pcube has no row 2, the reward board");
}

}  // namespace Quillon::Core
