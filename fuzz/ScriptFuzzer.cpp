// Automation scripts: the input parsed as a script file; a fault is a ScriptParseError.
#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpProcess();
    try {
        app::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const app::ScriptParseError&) {
    }
    return 0;
}
