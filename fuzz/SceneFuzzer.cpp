// Scene documents: the input as the scene "fuzz", loaded as the game loads a scene, then two
// frames so that its behaviours wake, start and run once.
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpProcess();
    fuzz::WriteScratch("Scenes/fuzz.json", data, size);
    auto e = fuzz::MakeEngine();
    if (e->scenes().LoadSceneNow("fuzz")) e->RunFrames(2);
    fuzz::EndEngine(e);
    return 0;
}
