// RenderDevice: draws a frame's DrawList (implemented by the SDL/OpenGL backend).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void Render(const DrawList& list) = 0;
    // The last frame as shown on the screen: RGBA rows from the top. False if unavailable.
    virtual bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Whether ReadScreen must work (on, the default); a device may save work per frame without.
    virtual void KeepScreen(bool) {}
};

}  // namespace engine
