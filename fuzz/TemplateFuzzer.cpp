// Templates (models and other object documents): the input loaded as a template, instantiated
// into the scene and run for a frame.
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpProcess();
    fuzz::WriteScratch("Model/Fuzz/Input.json", data, size);
    auto e = fuzz::MakeEngine();
    try {
        if (auto t = e->resources().Load<engine::Template>("Model/Fuzz/Input")) {
            engine::Instantiate(*t);
            e->RunFrames(1);
        }
    } catch (const engine::ResourceError&) {
    }
    fuzz::EndEngine(e);
    return 0;
}
