// TableData<T>: one configuration table, the rows of type T in file order and by id. One object
// per row type (a Singleton). LoadData parses the whole file first: on an error nothing changes.
// A later row with an id already seen replaces the earlier one in the map only (the list keeps
// both), and the map is not emptied by a new load. Rows are shared and read-only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "data/TableReader.h"

namespace Quillon::Core {

template <class T>
using TableRows = std::vector<std::shared_ptr<const T>>;

template <class T>
class TableData : public Singleton<TableData<T>> {
public:
    // Loads "Config/{tableName}"; throws TableLoadError (see data/TableReader.h).
    void LoadData(const std::string& tableName) {
        TableRows<T> rows;
        ReadTableRows(tableName, [&rows](TableRowReader& reader) {
            auto row = std::make_shared<T>();
            row->VisitFields(reader);
            rows.push_back(std::move(row));
        });
        for (const auto& row : rows) mTableDataDict[row->id] = row;
        mTableDataList = std::move(rows);
    }

    // The rows in file order; null before the table is loaded.
    const TableRows<T>* GetDataList() const { return mTableDataList ? &*mTableDataList : nullptr; }
    // The row with this id, or null.
    const T* GetDataByKey(int id) const {
        auto it = mTableDataDict.find(id);
        return it == mTableDataDict.end() ? nullptr : it->second.get();
    }

private:
    std::optional<TableRows<T>> mTableDataList;
    std::unordered_map<int, std::shared_ptr<const T>> mTableDataDict;
};

}  // namespace Quillon::Core
