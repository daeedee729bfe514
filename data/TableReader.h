// The table file reader behind TableData: "Config/{name}" is one JSON array of row objects.
// Members are matched by exact name; unknown ones are skipped; a missing one keeps the default.
// An int takes a JSON integer in the 32-bit range, a float any JSON number, a text a string or
// null. Anything else is a TableLoadError naming the table, its file, the row index (from 0) and
// the field.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace Quillon::Core {

class TableLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fields of one row object, as a row's VisitFields sees them.
class TableRowReader {
public:
    virtual ~TableRowReader() = default;
    virtual void Int(const char* name, int& field) = 0;
    virtual void Float(const char* name, float& field) = 0;
    virtual void Text(const char* name, std::string& field) = 0;
    // Refuses a value that read correctly but makes no sense for the row: a TableLoadError
    // naming the table, the row and the field.
    [[noreturn]] virtual void Refuse(const char* name, const std::string& what) = 0;
};

// Loads the text resource "Config/{tableName}" and calls readRow once per element, in order.
// Throws TableLoadError (also logged) when the resource is missing or anything is malformed.
void ReadTableRows(const std::string& tableName, const std::function<void(TableRowReader&)>& readRow);

}  // namespace Quillon::Core
