/*
 * Covers the in-memory Texture and Sprite types, PNG and JPEG decoding, and Resources lookups,
 * where registered items win over files below a root folder. The images are encoded here with
 * libpng and libjpeg and fed straight to decodeImage or written into the temporary root. Row order
 * is the thing to watch: the encoders take the top row first, while Texture counts rows from the
 * bottom.
 */
#include "engine/resources.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include "support/png_header.h"

#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Encodes top-first RGBA rows as PNG with libpng's writer.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& topFirstRgba,
                                    png_uint_32 format = PNG_FORMAT_RGBA) {
    // libpng's simplified interface requires the structure to be zeroed and its version set before
    // use.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // With a null buffer this call only works out the size needed; the second one writes. A row
    // stride of 0 means the rows are tightly packed.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, topFirstRgba.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, topFirstRgba.data(), 0, nullptr));
    // The second call sets size to the bytes really written, which may be fewer than were
    // reserved.
    out.resize(size);
    return out;
}

// A 16x16 JPEG, top half red, bottom half blue.
std::vector<std::uint8_t> encodeJpeg() {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate one with malloc and grow it as needed. It
    // belongs to the caller, hence the free() at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Top quality keeps the colours close enough for the 0.9 and 0.1 bounds used by the JPEG test.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(16 * 3);
    while (info.next_scanline < 16) {
        const bool top = info.next_scanline < 8;
        for (int x = 0; x < 16; ++x) {
            row[x * 3] = top ? 255 : 0;
            row[x * 3 + 1] = 0;
            row[x * 3 + 2] = top ? 0 : 255;
        }
        JSAMPROW p = row.data();
        // This advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer pointer and size are final only after jpeg_finish_compress, so the copy is made
    // here.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

TEST(Texture, PixelsAreRowsFromTheBottomAndClamped) {
    Texture t(2, 3, "t");
    EXPECT_TRUE(t.hasPixels());
    EXPECT_EQ(t.getPixel(1, 2), (Rgba{}));
    // Components are clamped to 0..1 and kept as 8-bit values: 2.0 becomes 1, -1.0 becomes 0, and
    // 0.5 may be off by up to one step of 1/255.
    t.setPixel(1, 0, {1.0f, 0.5f, 2.0f, -1.0f});
    const Rgba stored = t.getPixel(1, 0);
    EXPECT_EQ(stored.r, 1.0f);
    EXPECT_NEAR(stored.g, 0.5f, 1.0f / 255);
    EXPECT_EQ(stored.b, 1.0f);
    EXPECT_EQ(stored.a, 0.0f);
    EXPECT_EQ(t.rgba8()[4], 255);         // pixel (1, 0) is the second pixel of the bottom row
    EXPECT_EQ(t.getPixel(5, -3), stored); // reads clamp to the nearest edge pixel
    t.setPixel(2, 0, {1, 1, 1, 1});       // writes outside are ignored
    t.setPixel(-1, 0, {1, 1, 1, 1});
    // Pixels are laid out as y * width + x, so with width 2 index 1 is (1, 0) and index 5 is (1,
    // 2).
    auto all = t.getPixels();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[1], stored);
    EXPECT_EQ(all[0], (Rgba{}));
    all[5] = {0, 0, 0, 1};
    EXPECT_TRUE(t.setPixels(all));
    EXPECT_EQ(t.getPixel(1, 2).a, 1.0f);
    // An array that does not match the pixel count is refused.
    EXPECT_FALSE(t.setPixels({}));
}

TEST(Texture, SizesAreCheckedAndCopiesGetNewIds) {
    EXPECT_THROW(Texture(0, 1), std::invalid_argument);
    EXPECT_THROW(Texture(1, -5), std::invalid_argument);
    EXPECT_THROW(Texture(Texture::maxSize + 1, 1), std::invalid_argument);
    Texture a(4, 4);
    Texture b(4, 4);
    // A copy is a texture of its own, so it must not share the id of its source.
    Texture c = a;
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a.id(), c.id());
    // A texture without pixels accepts reads and writes but holds nothing: reads give the default
    // colour and the write has no effect.
    Texture bare(8, 2, "gpu only", false);
    EXPECT_FALSE(bare.hasPixels());
    EXPECT_EQ(bare.getPixel(0, 0), (Rgba{}));
    bare.setPixel(0, 0, {1, 1, 1, 1});
    EXPECT_TRUE(bare.getPixels().empty());
}

TEST(Sprite, FromTextureCoversTheWholeTexture) {
    auto texture = std::make_shared<Texture>(30, 20);
    const auto sprite = Sprite::fromTexture(texture, "s");
    EXPECT_EQ(sprite->rect.width, 30.0f);
    EXPECT_EQ(sprite->rect.height, 20.0f);
    EXPECT_EQ(sprite->texture, texture);
    // A null texture still gives a sprite, with an empty rectangle.
    EXPECT_EQ(Sprite::fromTexture(nullptr)->rect.width, 0.0f);
}

TEST(DecodeImage, PngKeepsColoursAndFlipsRowsToBottomFirst) {
    // 2x2, top row red and green, bottom row blue and half-transparent white.
    const std::vector<std::uint8_t> topFirst = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const auto decoded = decodeImage(encodePng(2, 2, topFirst));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 2);
    EXPECT_EQ(decoded->height(), 2);
    // (0, 0) is the bottom left pixel, which is the third one in topFirst, blue.
    EXPECT_EQ(decoded->getPixel(0, 0), (Rgba{0, 0, 1, 1}));
    EXPECT_EQ(decoded->getPixel(0, 1), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(decoded->getPixel(1, 1), (Rgba{0, 1, 0, 1}));
    EXPECT_NEAR(decoded->getPixel(1, 0).a, 128.0f / 255, 1e-6f);

    // A single gray byte is spread over red, green and blue, and alpha is filled in as opaque.
    const auto gray = decodeImage(encodePng(1, 1, {77}, PNG_FORMAT_GRAY));
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->rgba8(), (std::vector<std::uint8_t>{77, 77, 77, 255}));
}

TEST(DecodeImage, JpegDecodesBottomFirst) {
    const auto decoded = decodeImage(encodeJpeg());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 16);
    // Rows 2 and 13 lie well away from the colour edge between rows 7 and 8, where JPEG
    // compression may blend red and blue.
    const Rgba bottom = decoded->getPixel(4, 2);
    const Rgba top = decoded->getPixel(4, 13);
    EXPECT_GT(bottom.b, 0.9f);
    EXPECT_LT(bottom.r, 0.1f);
    EXPECT_GT(top.r, 0.9f);
    EXPECT_EQ(top.a, 1.0f);
}

TEST(DecodeImage, RejectsDamagedOrUnknownData) {
    auto png = encodePng(2, 2, std::vector<std::uint8_t>(16, 200));
    auto jpeg = encodeJpeg();
    // The cut PNG ends inside its header chunk, as signature and header together take 33 bytes.
    // The cut JPEG stops before its picture size. The last case is the signature of a format that
    // is not supported.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {0x89, 'P', 'N', 'G'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 30),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20),
        {0xFF, 0xD8, 0xFF},
        {'G', 'I', 'F', '8', '9', 'a'},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(decodeImage(bad[i])) << "case " << i;
}

TEST(DecodeImage, RefusesPicturesOverThePixelBoundBeforeAllocating) {
    // A 100-byte PNG declaring 16,384 x 16,384 used to allocate 1 GB first.
    EXPECT_FALSE(decodeImage(testsupport::pngHeaderDeclaring(16384, 16384)));
    // 4097 x 4096 is 16,781,312 pixels.
    EXPECT_FALSE(decodeImage(testsupport::pngHeaderDeclaring(4097, 4096))) << "over the default bound";
    const auto png = encodePng(20, 10, std::vector<std::uint8_t>(800, 90));
    const auto jpeg = encodeJpeg(); // 16 x 16
    // The bound is inclusive: 20 x 10 is 200 pixels, accepted at 200 and refused at 199, and the
    // JPEG's 256 pixels behave the same way.
    const struct {
        const std::vector<std::uint8_t>* bytes;
        std::uint64_t maxPixels;
        bool decoded;
    } cases[] = {{&png, 200, true}, {&png, 199, false}, {&jpeg, 256, true}, {&jpeg, 255, false}};
    for (const auto& c : cases) EXPECT_EQ(decodeImage(*c.bytes, c.maxPixels).has_value(), c.decoded) << c.maxPixels;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root / "KVOData" / "AnimationData"); }
    // The parent folder must already exist, since ofstream does not create it and the failure
    // would pass unnoticed.
    void write(const fs::path& relative, const std::string& text) {
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    testsupport::TempDir temp{"resources-test"};
    fs::path root = temp.path();
};

TEST_F(ResourcesTest, LoadTextTriesTheExtensionsInOrderAndPrefersRegistrations) {
    write("KVOData/AnimationData/EaseIn.json", "json");
    write("KVOData/AnimationData/EaseIn.bytes", "bytes");
    write("KVOData/AnimationData/Bounce.bytes", std::string("\0\1", 2));
    Resources resources(root);
    EXPECT_EQ(resources.loadText("KVOData/AnimationData/EaseIn"), "json");
    EXPECT_EQ(resources.loadText("KVOData/AnimationData/Bounce"), std::string("\0\1", 2));
    EXPECT_FALSE(resources.loadText("KVOData/AnimationData/Missing"));
    EXPECT_FALSE(resources.loadText("KVOData/AnimationData")); // a folder is not a text
    // The registration wins even though the same path has already been loaded from a file.
    EXPECT_TRUE(resources.registerText("KVOData/AnimationData/EaseIn", "registered"));
    EXPECT_EQ(resources.loadText("KVOData/AnimationData/EaseIn"), "registered");
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheRoot) {
    write("secret.txt", "secret");
    // The root is one level down, so secret.txt really exists just above it and "../secret" would
    // find it if the path were not refused.
    Resources resources(root / "KVOData");
    for (const char* path :
         {"../secret", "AnimationData/../../secret", "/etc/passwd", "", "a//b", "./x", "a\\b", "C:x"}) {
        EXPECT_FALSE(resources.loadText(path)) << path;
        // Registration follows the same path rules as loading, so a refused path cannot be filled
        // in memory either.
        EXPECT_FALSE(resources.registerText(path, "x")) << path;
    }
    EXPECT_TRUE(resources.loadAllText("..").empty());
}

TEST_F(ResourcesTest, LoadAllTextListsOneFolderByStem) {
    write("KVOData/AnimationData/B.txt", "b");
    write("KVOData/AnimationData/A.json", "a");
    write("KVOData/AnimationData/A.bytes", "a-bytes");
    write("KVOData/AnimationData/skip.png", "not text");
    fs::create_directories(root / "KVOData/AnimationData/Sub");
    write("KVOData/AnimationData/Sub/C.txt", "nested");
    Resources resources(root);
    resources.registerText("KVOData/AnimationData/B", "registered b");
    resources.registerText("KVOData/AnimationData/R", "r");
    resources.registerText("KVOData/Other", "elsewhere");
    // Three names remain: A from its .json, which beats .bytes, B with the registered text in
    // place of the file's, and R, which has no file. The image, the subfolder and the registration
    // in another folder are left out.
    const auto all = resources.loadAllText("KVOData/AnimationData");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "A");
    EXPECT_EQ(all[0].text, "a");
    EXPECT_EQ(all[1].name, "B");
    EXPECT_EQ(all[1].text, "registered b");
    EXPECT_EQ(all[2].name, "R");
    EXPECT_TRUE(resources.loadAllText("Nothing/Here").empty());
}

TEST_F(ResourcesTest, SpritesComeFromRegistrationsOrImageFiles) {
    Resources resources(root);
    auto registered = std::make_shared<Sprite>();
    registered->name = "back";
    EXPECT_TRUE(resources.registerSprite("Cards/back", registered));
    EXPECT_EQ(resources.loadSprite("Cards/back"), registered);
    EXPECT_EQ(resources.loadSprite("Cards/none"), nullptr);

    // 24 bytes are 3 x 2 pixels of four components.
    const auto png = encodePng(3, 2, std::vector<std::uint8_t>(24, 255));
    std::ofstream(root / "face.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    write("broken.png", "not a png");
    const auto face = resources.loadSprite("face");
    ASSERT_TRUE(face);
    ASSERT_TRUE(face->texture);
    EXPECT_EQ(face->texture->width(), 3);
    EXPECT_EQ(face->rect.height, 2.0f);
    EXPECT_EQ(face->name, "face");
    // A second load returns the same sprite object, not a newly decoded one.
    EXPECT_EQ(resources.loadSprite("face"), face);
    // A file that cannot be decoded gives null, just as a missing one does.
    EXPECT_EQ(resources.loadSprite("broken"), nullptr);
}

} // namespace
} // namespace engine
