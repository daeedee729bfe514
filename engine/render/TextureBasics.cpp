// Construction of textures, render textures and sprites (loading lives with the loaders).
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) { SetPixels(width, height, std::move(rgba)); }

// Decodes inside a const method, so the first call can be slow. The reference is to the member
// itself: a later SetPixels or release changes what it shows.
const std::vector<uint8_t>& Texture::pixels() const {
    if (decode_) {
        // Cleared first: the decoder runs once (per release) even if it fails.
        decode_ = nullptr;
        pixels_ = source_();
    }
    return pixels_;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // Dropping both decoders keeps a pending decode from overwriting these pixels, and makes
    // ReleaseDecodedPixels refuse to free them.
    decode_ = nullptr;
    source_ = nullptr;
    ++version_;
}

void Texture::SetDeferredPixels(int width, int height, std::function<std::vector<uint8_t>()> decode) {
    width_ = width;
    height_ = height;
    pixels_.clear();
    pixels_.shrink_to_fit();
    source_ = std::move(decode);
    // decode_ marks a decode as pending, while source_ stays so that a release can arm it again.
    decode_ = source_;
    ++version_;
}

bool Texture::ReleaseDecodedPixels() const {
    // Refuses without a decoder, while a decode is still pending, and after one that gave no
    // pixels, so a failed decode is not retried. The version stays the same because the bytes do.
    if (!source_ || decode_ || pixels_.empty()) return false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    decode_ = source_;
    return true;
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    width_ = width;
    height_ = height;
}

void RenderTexture::Release() {
    deviceData.reset();
    released_ = true;
}

void RenderTexture::FollowScreen(float scale) {
    screenScale_ = std::isfinite(scale) ? std::max(0.0f, scale) : 0.0f;
    if (screenScale_ <= 0.0f) return;
    const float divisor = 1.0f / screenScale_;
    // Scale 0.5 gives divisor 2 and nearest sampling; 0.4 gives 2.5 and filtering; 1 is below 1.5
    // and is filtered too.
    filterLinear = divisor < 1.5f || std::fabs(divisor - std::round(divisor)) > 1e-3f;
}

glm::ivec2 RenderTexture::SizeFor(glm::ivec2 screen) const {
    if (screenScale_ <= 0.0f || screen.x <= 0 || screen.y <= 0) return {width_, height_};
    // At scale 0.25 a 3 by 1 screen gives 0.75 by 0.25, rounded to 1 by 0 and raised to 1 by 1.
    return glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(screen) * screenScale_)));
}

bool RenderTexture::FitScreen(glm::ivec2 screen) {
    const glm::ivec2 size = SizeFor(screen);
    if (size == glm::ivec2(width_, height_)) return false;
    width_ = size.x;
    height_ = size.y;
    return true;
}

Sprite::Sprite(std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

glm::vec4 Sprite::uv() const {
    // Without a texture, or with a zero side, the whole range is returned instead of dividing by
    // zero. Otherwise a rect of (16, 8, 32, 16) in a 64 by 32 texture gives (0.25, 0.25, 0.75,
    // 0.75).
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
    float w = float(texture_->width()), h = float(texture_->height());
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.z) / w, (rect_.y + rect_.w) / h};
}

}  // namespace engine
