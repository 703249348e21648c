// PNG and JPEG decoding on arbitrary bytes, with the house advertisement's
// pixel bound: a picture comes back with a size inside the bound and exactly
// its pixels, or nothing. The corpus holds both kinds; the signature in the
// first bytes chooses the decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t maxPixels = 2048ull * 2048ull;
    const auto texture = engine::decodeImage(std::span<const std::uint8_t>(data, size), maxPixels);
    if (!texture) return 0;
    const auto pixels = static_cast<std::uint64_t>(texture->width()) * static_cast<std::uint64_t>(texture->height());
    if (texture->width() < 1 || texture->height() < 1 || pixels > maxPixels) std::abort();
    if (texture->rgba8().size() != pixels * 4) std::abort();
    return 0;
}
