/*
 * Checks the vibration and notification switches, which live enciphered in the preference store
 * and are mirrored in static fields. One table describes both switches, so each rule is tested on
 * both through the same read, write and mirror entries. An absent value reads as off, whereas one
 * that is present but fails its check reads as on. The last test writes the switches in one engine
 * and reads them in a second one that opens the same folder.
 */
#include <filesystem>
#include <functional>

#include "game/kvo/PlayerPrefsX.h"
#include "game/shell/GameConstant.h"
#include "game/shell/ProcessState.h"
#include "support/temp_dir.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

struct Switch {
    const char* key;
    std::function<bool()> read;
    std::function<void(bool)> write;
    bool* mirror;
};

const Switch switches[] = {
    {"_vibration", [] { return GameConstant::VIBRATION(); }, [](bool v) { GameConstant::VIBRATION(v); },
     &GameConstant::vibration},
    {"_notification", [] { return GameConstant::NOTIFICATION(); }, [](bool v) { GameConstant::NOTIFICATION(v); },
     &GameConstant::notification},
};

using GameConstantTest = ShellTest;

TEST_F(GameConstantTest, AbsentKeyIsOffAndWritesAreEnciphered) {
    for (const auto& s : switches) {
        SCOPED_TRACE(s.key);
        *s.mirror = true;
        EXPECT_FALSE(s.read());
        // The mirror was set to true just before the read, so finding it false shows that reading
        // refreshes it from the store.
        EXPECT_FALSE(*s.mirror);

        s.write(true);
        EXPECT_TRUE(*s.mirror);
        EXPECT_TRUE(s.read());
        std::string plain;
        // The switch's key is passed to Decrypt along with the stored text, and the plain text of
        // a switch that is on is "1".
        ASSERT_TRUE(KVO::PlayerPrefsX::Decrypt(prefs().getString(s.key), plain, s.key));
        EXPECT_EQ(plain, "1");

        s.write(false);
        EXPECT_FALSE(s.read());
    }
}

TEST_F(GameConstantTest, ValueFailingItsCheckReadsAsOn) {
    for (const auto& s : switches) {
        SCOPED_TRACE(s.key);
        s.write(false);
        std::string inner = KVO::PlayerPrefsX::DecodeFrom64(prefs().getString(s.key));
        inner.back() = static_cast<char>(inner.back() ^ 0x01); // "0" edited by hand
        // The changed bytes are encoded again, so the text still decodes and it is the content
        // that fails the check.
        prefs().setString(s.key, KVO::PlayerPrefsX::EncodeTo64(inner));
        EXPECT_TRUE(s.read());
        prefs().setString(s.key, "garbage");
        EXPECT_TRUE(s.read());
    }
}

// Two runs of the game, one engine each (only one engine may exist at a time).
TEST(GameConstantPersistence, SwitchesSurviveARestartThroughTheSavedStore) {
    // This test runs without the ShellTest fixture, so it has to supply the digest key before any
    // switch is written.
    GameConfig::setCurrent(GameConfig{DigestKey, {}});
    const testsupport::TempDir temp("zandri-gc");
    const auto folder = temp.path() / "prefs";
    {
        engine::Engine first;
        first.setDevice(std::make_unique<engine::FakeDevice>(DeviceId));
        first.setPrefs(std::make_unique<engine::PreferenceStore>(folder, first.log()));
        KVO::PlayerPrefsX::ResetForTests();
        GameConstant::VIBRATION(true); // saves
        GameConstant::NOTIFICATION(false);
    }
    {
        engine::Engine second;
        // The second run must report the same device as the first, because the device's identifier
        // goes into the key the values are enciphered with.
        second.setDevice(std::make_unique<engine::FakeDevice>(DeviceId));
        second.setPrefs(std::make_unique<engine::PreferenceStore>(folder, second.log()));
        KVO::PlayerPrefsX::ResetForTests(); // a new process
        EXPECT_TRUE(GameConstant::VIBRATION());
        EXPECT_FALSE(GameConstant::NOTIFICATION());
    }
    // With no fixture to clean up, the test itself puts back the process-wide fields and the
    // configuration.
    Zandri::ResetProcessState();
    GameConfig::reset();
}

} // namespace
