// The save file: the input as "player.dt". Whatever it holds, start-up must end with one stage
// entry per stage, and what is then saved must read back strictly as the same record.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "data/PlayerRecordFile.h"
#include "data/TableManager.h"
#include "data/UserManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Quillon::Core;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckOneEntryPerStage(const UPlayer& p) {
    std::set<int> ids;
    for (const UStage& s : p.StageList) Check(ids.insert(s.Id).second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpProcess();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The reader alone: a salvaged record writes and reads back as itself.
    try {
        SalvagedRecord read = SalvagePlayerRecord(text, UPlayer());
        CheckOneEntryPerStage(read.player);
        Check(ReadPlayerRecord(WritePlayerRecord(read.player)) == read.player);
    } catch (const PlayerRecordError&) {
    }

    // The whole start: the file in the data folder, the shipped tables.
    auto e = fuzz::MakeEngine();
    const std::string path = fuzz::ScratchData() + "/player.dt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    TableManager::Instance().LoadTableData();
    UserManager& users = UserManager::Instance();
    users.Startup();
    CheckOneEntryPerStage(users.Owner());
    std::ifstream in(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Check(ReadPlayerRecord(saved) == users.Owner());
    fuzz::EndEngine(e);
    return 0;
}
