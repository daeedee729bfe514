// Layers: up to 32 named rendering and contact layers. "Default" is 0 and "UI" is 5; other names
// get a number the first time a document or the game names them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    Layers();
    // The layer of that name, or -1 when no such layer exists.
    int NameToLayer(std::string_view name) const;
    std::string LayerToName(int layer) const;
    // The layer of that name, made if it does not exist yet (-1 when all 32 are taken).
    int Define(std::string_view name);
    static constexpr int kDefault = 0, kUI = 5;

private:
    std::array<std::string, 32> names_;
};

}  // namespace engine
