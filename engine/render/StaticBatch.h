// StaticBatch: placed on the root of scenery that never moves and never changes its looks (a
// street, its houses and trees). When it comes to life it merges the mesh renderers below it,
// per material and layer, into a few meshes of its own and switches the originals off: the same
// picture in far fewer draws, which is what a software rasteriser pays for most.
// Its meshes are marked still (Renderer::still): the render device may keep their picture
// between frames instead of drawing them again.
// Limits: only MeshRenderers with one material (others are left as they are); moving or changing
// a merged object afterwards has no visible effect.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class StaticBatch final : public Behaviour {
public:
    int mergedRenderers() const { return merged_; }
    int batches() const { return batches_; }

protected:
    void OnCreate() override;

private:
    int merged_ = 0, batches_ = 0;
};

}  // namespace engine
