/*
 * Reconciles the player's stage list with the loaded stage table and moves the unlock mark forward
 * after a win. Both operations edit the record owned by UserManager in place and end by saving it,
 * so the tables and the record must be loaded before either runs. A throw leaves before the save.
 */
#include "data/StageProxy.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/TableManager.h"
#include "data/UserManager.h"

using Quillon::Core::TableManager;
using Quillon::Core::UserManager;

namespace {

// The one entry for the stage; null when there is none; throws when there are several.
UStage* FindEntry(std::vector<UStage>& list, int id, const char* caller) {
    UStage* found = nullptr;
    for (UStage& entry : list) {
        if (entry.Id != id) continue;
        // The scan goes on after a match so that a second entry is noticed instead of being
        // silently ignored.
        if (found)
            throw std::runtime_error(std::string(caller) +
                                     ": the player's stage list has more than one entry for stage " +
                                     std::to_string(id));
        found = &entry;
    }
    return found;
}

}  // namespace

void StageProxy::LoadStageData() {
    const auto* rows = TableManager::Instance().GetPStageData();
    if (!rows) throw std::runtime_error("StageProxy.LoadStageData: the stage table Config/cfg_pstage is not loaded");
    std::vector<UStage>& list = UserManager::Instance().Owner().StageList;
    for (const auto& row : *rows) {
        UStage* entry = FindEntry(list, row->id, "StageProxy.LoadStageData");
        if (!entry) {
            list.push_back(UStage{row->id, false});
            // Appending may reallocate the list, so the pointer is taken from the list afterwards;
            // it is used only within this pass of the loop.
            entry = &list.back();
        }
        if (!entry->IsUnlock) entry->IsUnlock = row->unlock_default == 1;
    }
    MaybeChanged();
}

const PStage* StageProxy::GetStageData() const { return TableManager::Instance().GetPStageByKey(stage); }

void StageProxy::UnLockNextStage() {
    auto& player = UserManager::Instance().Owner();
    UStage* entry = FindEntry(player.StageList, stage, "StageProxy.UnLockNextStage");
    if (!entry)
        throw std::runtime_error("StageProxy.UnLockNextStage: the player's stage list has no entry for stage " +
                                 std::to_string(stage));
    entry->IsUnlock = true;
    // Winning a stage opens the one after it in the table (the played one stays open); MaxStage
    // only ever grows, so a stage played again never takes it back.
    int reached = entry->Id;
    const auto* rows = TableManager::Instance().GetPStageData();
    if (rows) {
        auto row = std::find_if(rows->begin(), rows->end(), [&](const auto& r) { return r->id == stage; });
        // The next stage is the following table row, not id + 1: with rows 1, 2, 5, winning 2
        // opens 5 and makes reached 5. On the last row, or when the next stage has no entry,
        // reached stays at the current stage.
        if (row != rows->end() && std::next(row) != rows->end()) {
            int next = (*std::next(row))->id;
            if (UStage* after = FindEntry(player.StageList, next, "StageProxy.UnLockNextStage")) {
                after->IsUnlock = true;
                reached = next;
            }
        }
    }
    player.MaxStage = std::max(player.MaxStage, reached);
    MaybeChanged();
}

void StageProxy::MaybeChanged() { UserManager::Instance().MaybeChanged(); }
