// The other documents that scenes and layouts name: animation clips and controllers, skeletons,
// videos and materials, each read from the input.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/VideoClip.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <class T>
void Load(engine::Resources& resources) {
    try {
        resources.Load<T>("Fuzz/Doc");
    } catch (const engine::ResourceError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpProcess();
    fuzz::WriteScratch("Fuzz/Doc.json", data, size);
    auto e = fuzz::MakeEngine();
    engine::Resources& r = e->resources();
    Load<engine::AnimationClip>(r);
    Load<engine::AnimatorController>(r);
    Load<engine::VideoClip>(r);
    Load<engine::SkeletonData>(r);
    Load<engine::Material>(r);
    fuzz::EndEngine(e);
    return 0;
}
