#pragma once
// The first bytes of a PNG file that declares any size: signature and a
// valid IHDR chunk, nothing after it. A decoder that trusts the declared size
// allocates for it before it finds the file cut short.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testsupport {

inline std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline std::vector<std::uint8_t> pngHeaderDeclaring(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    const std::size_t chunk = out.size();
    for (char c : {'I', 'H', 'D', 'R'}) out.push_back(static_cast<std::uint8_t>(c));
    be32(width);
    be32(height);
    for (std::uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b); // 8-bit RGBA, no interlace
    be32(crc32Of(out.data() + chunk, out.size() - chunk));
    out.resize(100, 0); // a little of what would be the picture data
    return out;
}

} // namespace testsupport
