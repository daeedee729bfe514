/*
 * Maps layer names to numbers through a table of 32 slots, where the index is the layer and an
 * empty string marks a free slot.
 */
#include "engine/core/Layers.h"

namespace engine {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int Layers::NameToLayer(std::string_view name) const {
    // Without this check an empty name would match the first free slot.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names_[size_t(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) const {
    if (layer < 0 || layer >= 32) return {};
    return names_[size_t(layer)];
}

int Layers::Define(std::string_view name) {
    if (int l = NameToLayer(name); l >= 0) return l;
    // New names start at 8.
    for (int i = 8; i < 32; ++i)
        if (names_[size_t(i)].empty()) { names_[size_t(i)] = std::string(name); return i; }
    return -1;
}

}  // namespace engine
