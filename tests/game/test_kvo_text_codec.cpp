/*
 * Checks the text conversions in both directions: Base64 to and from bytes, and UTF-8 to and from
 * UTF-16. The two pairs treat bad input differently, as Base64 decoding returns an empty optional
 * while the Unicode conversions substitute U+FFFD and carry on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/kvo/TextCodec.h"

namespace codec = KVO::TextCodec;

namespace {

TEST(TextCodec, Base64KnownVectors) {
    using namespace std::string_literals;
    // The s suffix keeps the length of each literal; without it the last entry would end at its
    // zero byte and lose the third byte.
    const std::pair<std::string, std::string> cases[] = {
        {""s, ""s},
        {"f"s, "Zg=="s},
        {"fo"s, "Zm8="s},
        {"foo"s, "Zm9v"s},
        {"foob"s, "Zm9vYg=="s},
        {"fooba"s, "Zm9vYmE="s},
        {"foobar"s, "Zm9vYmFy"s},
        {"\xff\xfe\x00"s, "//4A"s},
    };
    for (const auto& [bytes, encoded] : cases) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(codec::base64Encode(bytes), encoded);
        EXPECT_EQ(codec::base64Decode(encoded), bytes);
    }
    EXPECT_EQ(codec::base64Decode("Zm9v\r\nYmFy"), "foobar"); // line breaks are ignored
}

TEST(TextCodec, Base64RejectsMalformedText) {
    for (const char* bad : {"Zg=", "Z===", "=Zg=", "Zg==Zm8=", "Zm9v!", "Zm=v", "Zm9"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(codec::base64Decode(bad).has_value());
    }
}

TEST(TextCodec, Utf8AndUtf16) {
    // The last character is U+1D11E. Less 0x10000 this is 0xD11E, whose upper bits 0x34 give
    // 0xD834 and whose lower ten bits 0x11E give 0xDD1E.
    EXPECT_EQ(codec::toUtf16("A\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E"),
              (std::u16string{u'A', 0x00E4, 0x20AC, 0xD834, 0xDD1E}));
    EXPECT_EQ(codec::toUtf8(std::u16string{u'A', 0x00E4, 0x20AC, 0xD834, 0xDD1E}),
              "A\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E");
    // Malformed input becomes U+FFFD instead of failing.
    EXPECT_EQ(codec::toUtf16("\xFF"
                             "a"),
              (std::u16string{0xFFFD, u'a'}));
    EXPECT_EQ(codec::toUtf16("\xE2\x82"), std::u16string{0xFFFD});           // truncated
    // Two replacements here, but one for each of the neighbouring sequences: C0 cannot start a
    // character, so AF is judged separately.
    EXPECT_EQ(codec::toUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD})); // overlong lead byte
    EXPECT_EQ(codec::toUtf16("\xED\xA0\x80"), std::u16string{0xFFFD});       // encoded surrogate
    EXPECT_EQ(codec::toUtf8(std::u16string{0xD834, u'x'}), "\xEF\xBF\xBDx"); // lone surrogate
}

} // namespace
