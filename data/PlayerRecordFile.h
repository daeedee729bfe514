// The player record as the save file's text, and back. The file is one JSON object whose members
// are UPlayer's fields in declaration order, on indented lines. Reading takes members by name,
// ignores unknown ones and gives a missing one the value of a new record; a member of the wrong
// kind, or text that is not a JSON object, is a PlayerRecordError saying what is wrong.
#pragma once

#include <stdexcept>
#include <string>

#include "data/PlayerRecord.h"

namespace Quillon::Core {

class PlayerRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string WritePlayerRecord(const UPlayer& player);
UPlayer ReadPlayerRecord(const std::string& text);

}  // namespace Quillon::Core
