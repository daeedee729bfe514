/*
 * Reads the last shown frame from the device, checks its size and has stb encode it as a PNG. Each
 * failing step logs the file name and returns false.
 */
#include "engine/backend/sdl/Screenshot.h"

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

bool SaveRgbaPng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widening to size_t before multiplying avoids int overflow, and the check keeps stb from
    // reading past the vector: 2x2 needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        log::Error("Screenshot: " + file + ": " + std::to_string(rgba.size()) + " bytes are not a " + std::to_string(width) +
                   "x" + std::to_string(height) + " RGBA picture");
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log::Error("Screenshot: " + file + " cannot be written");
        return false;
    }
    return true;
}

bool WriteScreenshotPng(RenderDevice& device, const std::string& file) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!device.ReadScreen(rgba, width, height)) {
        log::Error("Screenshot: " + file + ": no frame has been shown yet");
        return false;
    }
    return SaveRgbaPng(file, width, height, rgba);
}

}  // namespace engine
