/*
 * Covers how sprite names are parsed, how a device identifier is derived from a machine id, and
 * which URLs the desktop device agrees to open. The parsers and the identifier function are called
 * directly with literal text. The tests that need a data folder create a temporary one and pass it
 * in, and the device is built headless.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Art.h"
#include "app/DesktopDevice.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

TEST(CardSprites, NamesParseToTheirFaces) {
    struct Case {
        const char* name;
        bool valid;
        const char* rank;
        int suit;
    };
    // Names must match in full: "card_10_Heart" gives rank "10" and suit 1, while the plural
    // "card_A_Hearts" and the rank "1" are refused.
    const Case cases[] = {
        {"card_A_Spades", true, "A", 0}, {"card_10_Heart", true, "10", 1}, {"card_2_Diamond", true, "2", 2},
        {"card_K_Club", true, "K", 3},   {"card_1_Club", false, "", 0},    {"card_A_Hearts", false, "", 0},
        {"card_back", false, "", 0},     {"card_", false, "", 0},          {"seat_0", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto face = app::parseCardSprite(c.name);
        ASSERT_EQ(face.has_value(), c.valid) << c.name;
        // A refused name has no face to read, so the rank and suit of its row are placeholders.
        if (!face) continue;
        EXPECT_EQ(face->rank, c.rank);
        EXPECT_EQ(face->suit, c.suit);
        EXPECT_EQ(face->red(), c.suit == 1 || c.suit == 2);
    }
    EXPECT_EQ(app::parseSeatSprite("seat_3"), 3);
    EXPECT_FALSE(app::parseSeatSprite("seat_"));
    EXPECT_FALSE(app::parseSeatSprite("seat_12"));
}

TEST(DeviceIdentifier, StableHexAndIndependentOfSurroundingSpace) {
    const std::string id = app::identifierFromMachineId("4f1c8e2a9b7d4e31a2c3d4e5f6a7b8c9");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id, app::identifierFromMachineId("  4f1c8e2a9b7d4e31a2c3d4e5f6a7b8c9\n"));
    // Only the last digit differs, 8 for 9, yet the identifier must change.
    EXPECT_NE(id, app::identifierFromMachineId("4f1c8e2a9b7d4e31a2c3d4e5f6a7b8c8"));
    EXPECT_NE(id, "4f1c8e2a9b7d4e31a2c3d4e5f6a7b8c9"); // the raw id is not revealed
    // Blank input yields no identifier at all.
    EXPECT_TRUE(app::identifierFromMachineId(" \n").empty());
}

TEST(DeviceIdentifier, SameOnEveryCall) {
    const testsupport::TempDir dir("zandri-app-device-test");
    EXPECT_EQ(app::deviceIdentifier(dir), app::deviceIdentifier(dir));
}

TEST(DesktopDevice, OpensOnlyWebUrls) {
    engine::Log log;
    const testsupport::TempDir dir("zandri-app-device-url-test");
    app::DesktopDevice device(log, dir, /*headless=*/true);
    EXPECT_TRUE(device.openUrl("https://example.org/rate"));
    EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(device.openUrl("javascript:alert(1)"));
    EXPECT_FALSE(device.quitRequested());
    device.quit();
    EXPECT_TRUE(device.quitRequested());
}

} // namespace
