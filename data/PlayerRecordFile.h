// The player record as the save file's text, and back. The file is one JSON object whose members
// are UPlayer's fields in declaration order, on indented lines. Reading takes members by name,
// ignores unknown ones and gives a missing one the value of a new record.
//
// A damaged record is salvaged member by member: a member of the wrong kind takes the value of
// a given new record, a list entry that is not an object, holds a member of the wrong kind or
// lacks its Id is dropped, and so is a second StageList entry for one stage (the one kept stays
// unlocked when either was). Each of these is one line of `damage`. Text that is not a JSON
// object at all is a PlayerRecordError saying what is wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "data/PlayerRecord.h"

namespace Quillon::Core {

class PlayerRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SalvagedRecord {
    UPlayer player;
    std::vector<std::string> damage;  // "member Level must be ...: a new player's value is used"
};

std::string WritePlayerRecord(const UPlayer& player);
// Missing and damaged members come from `fresh`.
SalvagedRecord SalvagePlayerRecord(const std::string& text, const UPlayer& fresh);
// The strict reading: any damage is a PlayerRecordError naming the first fault.
UPlayer ReadPlayerRecord(const std::string& text);

}  // namespace Quillon::Core
