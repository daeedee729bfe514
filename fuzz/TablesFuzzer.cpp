// The five configuration tables: the input is each table in turn, then start-up reads them as
// the game does (the player record's stage list, the resources the rows name).
#include "data/ConfigRows.h"
#include "data/TableManager.h"
#include "data/TableResources.h"
#include "data/UserManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Quillon::Core;

namespace {

template <class Row>
bool Load(const char* name) {
    try {
        TableData<Row>::Instance().LoadData(name);
        return true;
    } catch (const TableLoadError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpProcess();
    for (const char* name : {"cfg_pconfig", "cfg_pstage", "cfg_pbrush", "cfg_ppunch", "cfg_pcube"})
        fuzz::WriteScratch(std::string("Config/") + name + ".json", data, size);
    auto e = fuzz::MakeEngine();
    // Every table is tried, as start-up would meet each of them.
    int loaded = 0;
    loaded += Load<PConfig>("cfg_pconfig");
    loaded += Load<PStage>("cfg_pstage");
    loaded += Load<PBrush>("cfg_pbrush");
    loaded += Load<PPunch>("cfg_ppunch");
    loaded += Load<PCube>("cfg_pcube");
    if (loaded == 5) {
        TableResources();
        UserManager::Instance().Startup();
    }
    fuzz::EndEngine(e);
    return 0;
}
