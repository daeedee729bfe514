// TableManager: the five configuration tables, loaded once at start-up by LoadTableData() in
// the order cfg_pconfig, cfg_pstage, cfg_pbrush, cfg_ppunch, cfg_pcube. A failing table throws
// TableLoadError; the tables before it stay loaded, it and those after it stay unloaded. Lists
// are null and look-ups absent until loaded. GetPConfigByKey here is by numeric id; the setting
// by its key text is Util::GetPConfigByKey.
#pragma once

#include "core/Singleton.h"
#include "data/ConfigRows.h"
#include "data/TableData.h"

namespace Quillon::Core {

class TableManager : public Singleton<TableManager> {
public:
    TableManager();

    void LoadTableData();

    const TableRows<PConfig>* GetPConfigData() const { return mPConfigTable->GetDataList(); }
    const TableRows<PStage>* GetPStageData() const { return mPStageTable->GetDataList(); }
    const TableRows<PBrush>* GetPBrushData() const { return mPBrushTable->GetDataList(); }
    const TableRows<PPunch>* GetPPunchData() const { return mPPunchTable->GetDataList(); }
    const TableRows<PCube>* GetPCubeData() const { return mPCubeTable->GetDataList(); }

    const PConfig* GetPConfigByKey(int id) const { return mPConfigTable->GetDataByKey(id); }
    const PStage* GetPStageByKey(int id) const { return mPStageTable->GetDataByKey(id); }
    const PBrush* GetPBrushByKey(int id) const { return mPBrushTable->GetDataByKey(id); }
    const PPunch* GetPPunchByKey(int id) const { return mPPunchTable->GetDataByKey(id); }
    const PCube* GetPCubeByKey(int id) const { return mPCubeTable->GetDataByKey(id); }

private:
    TableData<PConfig>* mPConfigTable;
    TableData<PStage>* mPStageTable;
    TableData<PBrush>* mPBrushTable;
    TableData<PPunch>* mPPunchTable;
    TableData<PCube>* mPCubeTable;
};

}  // namespace Quillon::Core
