// decodeImage (declared in texture.h): PNG through libpng's simplified API,
// JPEG through libjpeg. Both write rows bottom-first, as textures store them.
#include "engine/texture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

// Each side is held to Texture::maxSize before the two are multiplied in 64 bits, and a zero side
// is refused. An image of 3000 by 2000 passes only when maxPixels is at least 6000000.
bool sizeOk(unsigned long width, unsigned long height, std::uint64_t maxPixels) {
    return width >= 1 && height >= 1 && width <= static_cast<unsigned long>(Texture::maxSize) &&
           height <= static_cast<unsigned long>(Texture::maxSize) &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= maxPixels;
}

std::optional<Texture> decodePng(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // The header alone has been read at this point, so an oversized image is refused before its
    // pixel buffer is allocated. Returning early leaves the read unfinished, hence the explicit
    // png_image_free.
    if (!sizeOk(image.width, image.height, maxPixels)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // The format has to be set before the size and stride macros below, which compute from it: at
    // four bytes a pixel, a 10 by 5 image takes 200 bytes with rows of 40.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A negative stride asks libpng to put the bottom row first.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Texture texture(static_cast<int>(image.width), static_cast<int>(image.height), {}, /*withPixels=*/false);
    if (!texture.setRgba8(std::move(pixels))) return std::nullopt;
    return texture;
}

// libjpeg reports fatal errors by calling error_exit, which must not return;
// it jumps back into readJpeg. Everything that readJpeg changes after setjmp
// lives in the caller's frame (reached through references), so no local of
// the jumping frame is left indeterminate.
struct JpegErrors {
    // Must stay the first member: jpegErrorExit receives a pointer to this manager and casts it to
    // the enclosing JpegErrors to reach the jump buffer.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

struct JpegState {
    jpeg_decompress_struct info;
    JpegErrors errors;
};

void jpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
// Replaces the default handler, which prints libjpeg's messages to stderr.
void jpegSilent(j_common_ptr) {}

// Fills pixels, width and height and returns true, or returns false after a refused size or a
// libjpeg error. The outputs may already be partly written on failure, so the caller must not use
// them then.
bool readJpeg(JpegState& s, std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
              std::vector<std::uint8_t>& pixels, int& width, int& height) {
    s.info.err = jpeg_std_error(&s.errors.manager);
    s.errors.manager.error_exit = jpegErrorExit;
    s.errors.manager.output_message = jpegSilent;
    // setjmp returns 0 when first called and 1 when jpegErrorExit jumps back. It has to come
    // before jpeg_create_decompress, since that call can already report an error.
    if (setjmp(s.errors.jump)) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    jpeg_create_decompress(&s.info);
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK ||
        !sizeOk(s.info.image_width, s.info.image_height, maxPixels)) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    // Takes effect only between reading the header and starting decompression. It makes libjpeg
    // emit four bytes a pixel with opaque alpha, matching rowBytes below.
    s.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&s.info);
    width = static_cast<int>(s.info.output_width);
    height = static_cast<int>(s.info.output_height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    pixels.resize(rowBytes * static_cast<std::size_t>(height));
    while (s.info.output_scanline < s.info.output_height) {
        // Scanlines arrive top first, so the target row counts down: with a height of 4, scanline
        // 0 goes to row 3 and scanline 3 to row 0.
        const auto row = static_cast<std::size_t>(height - 1) - s.info.output_scanline;
        JSAMPROW target = pixels.data() + row * rowBytes;
        jpeg_read_scanlines(&s.info, &target, 1);
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return true;
}

std::optional<Texture> decodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    // Zeroed so that jpeg_destroy_decompress finds a null memory manager, and does nothing, if
    // creating the decompressor itself fails.
    JpegState state{};
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!readJpeg(state, bytes, maxPixels, pixels, width, height) ||
        !sizeOk(static_cast<unsigned long>(width), static_cast<unsigned long>(height), maxPixels)) {
        return std::nullopt;
    }
    Texture texture(width, height, {}, /*withPixels=*/false);
    if (!texture.setRgba8(std::move(pixels))) return std::nullopt;
    return texture;
}

} // namespace

// Chooses the decoder by the leading bytes, checking the length before reading them. Empty input,
// an unknown format and a failed decode all give nullopt.
std::optional<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    static constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof pngSignature && std::memcmp(bytes.data(), pngSignature, sizeof pngSignature) == 0) {
        return decodePng(bytes, maxPixels);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return decodeJpeg(bytes, maxPixels);
    return std::nullopt;
}

} // namespace engine
