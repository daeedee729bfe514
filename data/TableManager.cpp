/*
 * Holds plain pointers to the per-type table singletons, so look-ups here see the same rows as
 * code using TableData directly; a throw from one load skips the loads after it.
 */
#include "data/TableManager.h"

namespace Quillon::Core {

TableManager::TableManager()
    : mPConfigTable(&TableData<PConfig>::Instance()),
      mPStageTable(&TableData<PStage>::Instance()),
      mPBrushTable(&TableData<PBrush>::Instance()),
      mPPunchTable(&TableData<PPunch>::Instance()),
      mPCubeTable(&TableData<PCube>::Instance()) {}

void TableManager::LoadTableData() {
    mPConfigTable->LoadData("cfg_pconfig");
    mPStageTable->LoadData("cfg_pstage");
    mPBrushTable->LoadData("cfg_pbrush");
    mPPunchTable->LoadData("cfg_ppunch");
    mPCubeTable->LoadData("cfg_pcube");
}

}  // namespace Quillon::Core
