// Screenshots: the game's screen as last shown, written as a PNG file (8-bit RGBA).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RenderDevice;

// Writes RGBA pixels (rows from the top) as a PNG; false (logged with the file name) on failure.
bool SaveRgbaPng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);
// Reads the device's screen and writes it; false (logged) when there is no frame or no file.
bool WriteScreenshotPng(RenderDevice& device, const std::string& file);

}  // namespace engine
