// The player record as the save file's text, and back. The file is one JSON object whose members
// are UPlayer's fields in declaration order, on indented lines. Reading takes members by name,
// ignores unknown ones and gives a missing one the value of a new record.
//
// A damaged record is salvaged member by member: a member of the wrong kind or out of its range
// takes the value of a given new record, a list entry that is not an object, holds a member of
// the wrong kind or lacks its Id is dropped, and so is a second StageList entry for one stage
// (the one kept stays unlocked when either was) and every entry past kMaxListEntries. A member
// named twice keeps its last value. Given the tables' ids, a member naming a press head, an
// upgrade level or a stage they do not have is damage too (a StageList entry of a stage gone
// from the table is not: it stays). Each of these is one line of `damage`. Text that is not a
// JSON object at all, or is longer than any record, is a PlayerRecordError saying what is wrong.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/PlayerRecord.h"

namespace Quillon::Core {

class PlayerRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bounds of what a record holds. Level and Times only ever grow by one, so no play reaches them,
// and the bound keeps that step from overflowing.
inline constexpr int kMaxLevel = 1000000;
inline constexpr size_t kMaxListEntries = 10000;
inline constexpr size_t kMaxRecordBytes = 4 << 20;

// The ids the tables have, for the members that name rows.
struct RecordTables {
    std::set<int> punches;  // cfg_ppunch: usedPunchId, PunchList and LockPunchTimes entries
    std::set<int> brushes;  // cfg_pbrush: BrushLevel
    std::set<int> stages;   // cfg_pstage: MaxStage
};

struct SalvagedRecord {
    UPlayer player;
    std::vector<std::string> damage;  // "member Level must be ...: a new player's value is used"
};

std::string WritePlayerRecord(const UPlayer& player);
// Missing and damaged members come from `fresh`; rows are checked when `tables` is given.
SalvagedRecord SalvagePlayerRecord(const std::string& text, const UPlayer& fresh, const RecordTables* tables = nullptr);
// The strict reading: any damage is a PlayerRecordError naming the first fault.
UPlayer ReadPlayerRecord(const std::string& text);

}  // namespace Quillon::Core
