#pragma once
// Pictures: a texture (optionally holding RGBA8 pixels, rows from the bottom)
// and a sprite, a rectangle of a texture shown by images and renderers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A colour with channels in [0, 1].
struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class Texture {
public:
    static constexpr int maxSize = 16384;

    // A width x height texture, transparent black. Throws std::invalid_argument
    // unless both sizes are in 1..maxSize. Without pixels the texture only has
    // a size (the pixel accessors then read transparent black and write nothing).
    Texture(int width, int height, std::string name = {}, bool withPixels = true);
    // A copy is a new texture with its own id.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    Texture(Texture&& other) noexcept = default;
    Texture& operator=(Texture&& other) noexcept = default;

    // Distinct for every texture object alive in the process (never 0).
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasPixels() const { return !pixels_.empty(); }

    // (0, 0) is the bottom-left pixel. Reads outside the texture clamp to the
    // nearest edge; writes outside it are ignored. Channels are clamped to [0, 1].
    Rgba getPixel(int x, int y) const;
    void setPixel(int x, int y, Rgba colour);
    // Row-major from the bottom row; empty without pixels.
    std::vector<Rgba> getPixels() const;
    // Returns false (and changes nothing) unless colours has width*height entries.
    bool setPixels(const std::vector<Rgba>& colours);
    // Raw RGBA8 bytes, bottom row first, 4 per pixel; empty without pixels.
    const std::vector<std::uint8_t>& rgba8() const { return pixels_; }
    // Takes raw bytes in the same layout; returns false (and changes nothing)
    // unless there are exactly width*height*4 of them.
    bool setRgba8(std::vector<std::uint8_t> bytes);

    // Counts pixel changes, so a renderer knows when to upload again.
    std::uint64_t revision() const { return revision_; }

private:
    static std::uint64_t nextId();

    std::uint64_t id_;
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

struct PixelRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

struct Sprite {
    std::string name;
    TexturePtr texture; // May be null: a sprite without a picture.
    PixelRect rect;     // In texture pixels, from the bottom-left corner.
    float pixelsPerUnit = 100.0f;

    // A sprite showing the whole texture (null texture gives an empty rectangle).
    static std::shared_ptr<Sprite> fromTexture(TexturePtr texture, std::string name = {}, float pixelsPerUnit = 100.0f);
};

using SpritePtr = std::shared_ptr<Sprite>;

// Largest picture decodeImage takes unless told otherwise: 16 megapixels
// (64 MB of pixels). The size a picture declares in its header is checked
// before any pixel memory is allocated, so a small file cannot make the
// decoder allocate gigabytes.
inline constexpr std::uint64_t kDefaultMaxImagePixels = 4096ull * 4096ull;

// Decodes a PNG or JPEG file held in memory. Returns nothing for any other or
// damaged data, an image larger than Texture::maxSize a side, or one that
// declares more than `maxPixels` pixels. Safe to call on any thread.
std::optional<Texture> decodeImage(std::span<const std::uint8_t> bytes,
                                   std::uint64_t maxPixels = kDefaultMaxImagePixels);

} // namespace engine
