// StageProxy: the player's stage unlock list kept in step with the stage table, and the stage
// selected now (Stage, 1 until the map window picks one), whose row gives the board geometry
// (stage_dis, max_hor, max_ver, ver_num). The player's Level picks the level content instead.
// Failures throw std::runtime_error: two list entries for one stage in LoadStageData (a record
// read from the file never has them: the reader drops a second entry as damage), and no entry
// (or two) for the current stage in UnLockNextStage, which then changes and saves nothing.
#pragma once

#include "core/ProxyBase.h"
#include "data/ConfigRows.h"

class StageProxy : public ProxyBase<StageProxy> {
public:
    void Ready() override {}
    void OnClear() override {}

    int Stage() const { return stage; }
    void SetStage(int value) { stage = value; }

    // For each stage row in table order: take the player's entry for it (or append a locked
    // one), and unlock it if the row is unlocked by default; unlocked entries stay unlocked,
    // entries for stages no longer in the table stay as they are. Then saves the record.
    void LoadStageData();
    // The stage row of Stage, or null.
    const PStage* GetStageData() const;
    // A stage won: the current stage and the next one of the table are unlocked, MaxStage grows
    // to the next one (never shrinks), and the record is saved.
    void UnLockNextStage();

private:
    void MaybeChanged();

    int stage = 1;
};
