// PNG reading and writing through stb (the implementations come with the system's libstb).
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Far above any picture of the game (640 x 640 at most); a corrupt header must not make us
// allocate gigabytes: 4096 x 4096 decodes to 64 MiB.
constexpr int kMaxSide = 4096;
}  // namespace

std::shared_ptr<Texture> LoadPngTexture(const std::string& file) {
    std::string bytes = Resources::ReadFile(file);
    if (bytes.size() < sizeof kPngSignature || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
        throw ResourceError(file + ": not a PNG file (the PNG signature is missing)");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels))
        throw ResourceError(file + ": damaged PNG (" + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        throw ResourceError(file + ": PNG of " + std::to_string(w) + " x " + std::to_string(h) +
                            " pixels is outside 1.." + std::to_string(kMaxSide));
    // The header is sound; the pixels wait until something draws or reads them. The file's bytes
    // are kept (a small fraction of the decoded size), so a file changed or removed meanwhile
    // cannot change the picture.
    auto texture = std::make_shared<Texture>();
    auto compressed = std::make_shared<const std::string>(std::move(bytes));
    texture->SetDeferredPixels(w, h, [file, compressed, w, h]() -> std::vector<uint8_t> {
        int dw = 0, dh = 0, dc = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(compressed->data()),
                                                int(compressed->size()), &dw, &dh, &dc, 4);
        if (!pixels) {
            log::Error(file + ": damaged PNG (" + stbi_failure_reason() + "), drawn without its pixels");
            return {};
        }
        std::vector<uint8_t> rgba;
        if (dw == w && dh == h) rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
        else log::Error(file + ": damaged PNG (its pixels do not match its header's size), drawn without its pixels");
        stbi_image_free(pixels);
        return rgba;
    });
    return texture;
}

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
