// Window layouts: the game's services started as start-up does, the input opened as the window
// "FuzzWnd", two frames, then every window closed.
#include <stdexcept>

#include "data/TableManager.h"
#include "data/UserManager.h"
#include "fuzz/FuzzSupport.h"
#include "ui/UIManager.h"

using namespace Quillon::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpProcess();
    fuzz::WriteScratch("UI/Windows/FuzzWnd.json", data, size);
    auto e = fuzz::MakeEngine();
    UIManager::Instance().Startup();
    TableManager::Instance().LoadTableData();
    UserManager::Instance().Startup();
    try {
        UIManager::Instance().OpenWndBy("FuzzWnd");
    } catch (const std::exception&) {  // a layout fault ends the call that opened it, as in play
    }
    e->RunFrames(2);
    UIManager::Instance().CloseAllWnd();
    e->RunFrames(1);
    fuzz::EndEngine(e);
    return 0;
}
