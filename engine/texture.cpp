/*
 * Keeps pixels as bytes, four to a pixel, and converts to and from float channels at each access.
 * An empty pixels_ marks a texture that has only a size. Successful writes and copy assignment
 * raise revision_, while id_ stays with the object, so a renderer can tell changed content from
 * another texture.
 */
#include "engine/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
std::uint8_t toByte(float channel) {
    const float c = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}
float toChannel(std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; }
} // namespace

// Atomic, so textures made on several threads get different ids; the increment comes first, so the
// first id is 1.
std::uint64_t Texture::nextId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

Texture::Texture(int width, int height, std::string name, bool withPixels)
    : id_(nextId()), name_(std::move(name)), width_(width), height_(height) {
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        throw std::invalid_argument("texture size out of range: " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    if (withPixels) pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

Texture::Texture(const Texture& other)
    : id_(nextId()), name_(other.name_), width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

// The id is kept and the revision counts on from its own value rather than taking the other's, so
// the new content shows as a change.
Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        name_ = other.name_;
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        ++revision_;
    }
    return *this;
}

Rgba Texture::getPixel(int x, int y) const {
    if (pixels_.empty()) return {};
    // Row times width plus column, times 4 bytes: in a texture 4 wide, (1, 2) starts at byte (2 *
    // 4 + 1) * 4 = 36.
    const auto i = (static_cast<std::size_t>(std::clamp(y, 0, height_ - 1)) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(std::clamp(x, 0, width_ - 1))) *
                   4;
    return {toChannel(pixels_[i]), toChannel(pixels_[i + 1]), toChannel(pixels_[i + 2]), toChannel(pixels_[i + 3])};
}

void Texture::setPixel(int x, int y, Rgba c) {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[i] = toByte(c.r);
    pixels_[i + 1] = toByte(c.g);
    pixels_[i + 2] = toByte(c.b);
    pixels_[i + 3] = toByte(c.a);
    ++revision_;
}

std::vector<Rgba> Texture::getPixels() const {
    std::vector<Rgba> out;
    out.reserve(pixels_.size() / 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        out.push_back(
            {toChannel(pixels_[i]), toChannel(pixels_[i + 1]), toChannel(pixels_[i + 2]), toChannel(pixels_[i + 3])});
    }
    return out;
}

bool Texture::setPixels(const std::vector<Rgba>& colours) {
    if (pixels_.empty() || colours.size() * 4 != pixels_.size()) return false;
    for (std::size_t p = 0; p < colours.size(); ++p) {
        pixels_[p * 4] = toByte(colours[p].r);
        pixels_[p * 4 + 1] = toByte(colours[p].g);
        pixels_[p * 4 + 2] = toByte(colours[p].b);
        pixels_[p * 4 + 3] = toByte(colours[p].a);
    }
    ++revision_;
    return true;
}

// Measured against the size, not pixels_, so unlike setPixels this can give pixels to a texture
// made without them.
bool Texture::setRgba8(std::vector<std::uint8_t> bytes) {
    if (bytes.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) return false;
    pixels_ = std::move(bytes);
    ++revision_;
    return true;
}

std::shared_ptr<Sprite> Sprite::fromTexture(TexturePtr texture, std::string name, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // The size is read before the pointer is moved into the sprite below.
    if (texture) {
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    sprite->texture = std::move(texture);
    sprite->name = std::move(name);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

} // namespace engine
