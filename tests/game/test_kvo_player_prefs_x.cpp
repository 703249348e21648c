/*
 * Drives the encrypted preference store through its setters and getters, and inspects or damages
 * the raw Base64 text between the two through prefs(). A stored value is bound to its text, its
 * key name and the device, so a change to one of these has to show up on reading. Getters answer
 * twice: the bool tells whether the stored text was accepted, and the out parameter receives a
 * fallback when it was not. PlayerPrefsX is used as a static class, so tests that change the
 * device identifier or the configuration call ResetForTests() afterwards to start over with the
 * new values.
 */
#include <climits>
#include <functional>
#include <string>
#include <variant>

#include "game/kvo/PlayerPrefsX.h"
#include "game/kvo/TextCodec.h"
#include "shell_fixture.h"

using KVO::PlayerPrefsX;
using namespace shell_test;

namespace {

using PrefsX = ShellTest;

// Holds for an empty string too, so the callers check the length separately.
bool isCapitalLetters(const std::string& s) {
    for (char c : s)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

TEST_F(PrefsX, StoredValueIsCheckLettersFollowedByOneCipherUnitPerCharacter) {
    PlayerPrefsX::SetInt("_vibration", 1);
    const std::string inner = PlayerPrefsX::DecodeFrom64(prefs().getString("_vibration"));

    // Ten check letters plus one cipher unit for the single character "1". This ends the test on a
    // mismatch, because inner[10] below must not be read from a shorter string.
    ASSERT_EQ(inner.size(), 11u);
    EXPECT_TRUE(isCapitalLetters(inner.substr(0, 10))) << inner;
    // The check covers the value followed directly by the key name, here "1" and "_vibration",
    // which is what ties a value to its key.
    EXPECT_EQ(inner.substr(0, 10), PlayerPrefsX::CustomMD5("1_vibration"));
    // Cipher unit = plain unit XOR (device id unit XOR the XOR of the key name's units).
    char keyFold = 0;
    // The fold of "_vibration" is 0x2D (the two letters i cancel out), so the unit expected below
    // is 0x31 ^ 0x2D = 0x1C, XORed with the first unit of the device id.
    for (char c : std::string("_vibration")) keyFold = static_cast<char>(keyFold ^ c);
    EXPECT_EQ(inner[10], static_cast<char>('1' ^ DeviceId[0] ^ keyFold));
    EXPECT_EQ(PlayerPrefsX::CurrentKey(), DeviceId);
}

TEST_F(PrefsX, ValuesRoundTrip) {
    for (int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
        PlayerPrefsX::SetInt("int", value);
        // A start value outside the tested set shows up a getter that returns true without writing
        // its result.
        int read = 12345;
        EXPECT_TRUE(PlayerPrefsX::GetInt("int", read)) << value;
        EXPECT_EQ(read, value);
    }
    // Includes the largest finite and the smallest normal float. The comparison is exact, so the
    // stored text must carry enough digits to restore the same float.
    for (float value : {0.0f, 0.1f, -2.5f, 1e20f, 3.4028235e38f, 1.17549435e-38f}) {
        PlayerPrefsX::SetFloat("float", value);
        float read = 12345;
        EXPECT_TRUE(PlayerPrefsX::GetFloat("float", read)) << value;
        EXPECT_EQ(read, value);
    }
    // Empty, ASCII with the check's alphabet, two-byte, three-byte and surrogate-pair characters.
    for (std::string value : {"", "hello world", "AAAAAAAAAA", "äöü ß", "€ 10", "\xF0\x9D\x84\x9E clef"}) {
        PlayerPrefsX::SetString("text", value);
        std::string read = "stale";
        EXPECT_TRUE(PlayerPrefsX::GetString("text", read)) << value;
        EXPECT_EQ(read, value);
    }
}

TEST_F(PrefsX, ValueThatFailsItsCheckReadsAsMinusOne) {
    // Each tamper function leaves a bad entry under "_vibration", and the loop below then reads it
    // in three ways.
    struct Case {
        const char* what;
        std::function<void(PrefsX&)> tamper;
    };
    const Case cases[] = {
        {"cipher part edited",
         [](PrefsX& t) {
             std::string inner = PlayerPrefsX::DecodeFrom64(PlayerPrefsX::Encrypt("1", "_vibration"));
             // The last byte is the cipher unit of "1". Flipping its lowest bit makes it decrypt
             // to "0" (0x31 becomes 0x30), which no longer agrees with the check made for
             // "1_vibration".
             inner.back() = static_cast<char>(inner.back() ^ 0x01);
             t.prefs().setString("_vibration", PlayerPrefsX::EncodeTo64(inner));
         }},
        {"check part edited",
         [](PrefsX& t) {
             std::string inner = PlayerPrefsX::DecodeFrom64(PlayerPrefsX::Encrypt("1", "_vibration"));
             // The replacement is still a capital letter, so the entry fails because the check
             // differs and not because its form is wrong.
             inner[0] = inner[0] == 'Z' ? 'Y' : static_cast<char>(inner[0] + 1);
             t.prefs().setString("_vibration", PlayerPrefsX::EncodeTo64(inner));
         }},
        {"value of another key copied",
         [](PrefsX& t) {
             PlayerPrefsX::SetInt("_notification", 1);
             // Both values are 1, but the key name enters the check as well as the cipher, so the
             // copied text does not open under the other name.
             t.prefs().setString("_vibration", t.prefs().getString("_notification"));
         }},
        {"value written on another device",
         [](PrefsX& t) {
             PlayerPrefsX::SetInt("_vibration", 1);
             // The order matters: the value is written under the first identifier, and the reset
             // comes after the change so that reading uses the new one.
             t.device->setIdentifier("another-device-0002");
             PlayerPrefsX::ResetForTests(); // a new process on the other device
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().deleteAll();
        c.tamper(*this);
        int read = 7;
        EXPECT_FALSE(PlayerPrefsX::GetInt("_vibration", read));
        EXPECT_EQ(read, -1);
        std::string text;
        // Decrypt marks a failed check with "<<0>>". GetString replaces that marker with an empty
        // string, so its callers have to look at the bool to tell failure from an empty value.
        EXPECT_FALSE(PlayerPrefsX::Decrypt(prefs().getString("_vibration"), text, "_vibration"));
        EXPECT_EQ(text, "<<0>>");
        std::string str = "stale";
        EXPECT_FALSE(PlayerPrefsX::GetString("_vibration", str));
        EXPECT_EQ(str, "");
    }
}

// Text that is not Base64 or is too short to hold the ten check letters gives "" from Decrypt,
// unlike the "<<0>>" of a complete entry with a wrong check. The numeric getters return -1 in both
// situations.
TEST_F(PrefsX, UnreadableStoredTextGivesEmptyTextAndFalse) {
    const std::string cases[] = {
        "not Base64 at all!",
        "QUJD",                                // "ABC": fewer than ten characters
        PlayerPrefsX::EncodeTo64("ABCDEFGHI"), // nine
        "QUJD=",                               // bad padding
        "",                                    // decodes to nothing
    };
    for (const auto& stored : cases) {
        SCOPED_TRACE(stored);
        std::string text = "stale";
        EXPECT_FALSE(PlayerPrefsX::Decrypt(stored, text, "k"));
        EXPECT_EQ(text, "");
        // The empty entry counts as present but unreadable, so it gives false and -1, whereas an
        // absent key gives true and 0.
        prefs().setString("k", stored);
        int read = 7;
        EXPECT_FALSE(PlayerPrefsX::GetInt("k", read));
        EXPECT_EQ(read, -1);
        float f = 7;
        EXPECT_FALSE(PlayerPrefsX::GetFloat("k", f));
        EXPECT_EQ(f, -1.0f);
    }
    // The plain decoder throws on the same text for which Decrypt returns false.
    EXPECT_THROW(PlayerPrefsX::DecodeFrom64("not Base64 at all!"), KVO::PlayerPrefsXFormatError);
}

// True together with 0 or "" is also the answer for an absent key, so a true result does not prove
// that something was stored.
TEST_F(PrefsX, MissingKeysAreNotFailures) {
    int i = 7;
    float f = 7;
    std::string s = "stale";
    EXPECT_TRUE(PlayerPrefsX::GetInt("never", i));
    EXPECT_TRUE(PlayerPrefsX::GetFloat("never", f));
    EXPECT_TRUE(PlayerPrefsX::GetString("never", s));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(s, "");
}

// SetString gives these texts a valid check, so the getter gets past it and fails while parsing.
// That is reported by an exception, not by false; "99999999999" consists of digits but exceeds the
// int range.
TEST_F(PrefsX, CheckedValueThatIsNotANumberReachesTheCaller) {
    for (const char* text : {"abc", "", "1.5", "99999999999"}) {
        SCOPED_TRACE(text);
        PlayerPrefsX::SetString("n", text);
        int read = 0;
        EXPECT_THROW(PlayerPrefsX::GetInt("n", read), KVO::PlayerPrefsXFormatError);
    }
    PlayerPrefsX::SetString("n", "x1");
    float f = 0;
    EXPECT_THROW(PlayerPrefsX::GetFloat("n", f), KVO::PlayerPrefsXFormatError);
}

TEST_F(PrefsX, CheckValueOfEmptyTextIsTenIdenticalLetters) {
    const std::string check = PlayerPrefsX::CustomMD5("");
    // With no characters to mix in, each letter depends on the offset alone: an offset of 27 would
    // give ten times B.
    const char letter = static_cast<char>('A' + PlayerPrefsX::LetterOffset % 26);
    EXPECT_EQ(check, std::string(10, letter));
}

TEST_F(PrefsX, CheckValueDependsOnTheConfiguredDigestKeyAndEveryUnit) {
    const std::string base = PlayerPrefsX::CustomMD5("1_vibration");
    EXPECT_EQ(base.size(), 10u);
    EXPECT_TRUE(isCapitalLetters(base));
    EXPECT_NE(PlayerPrefsX::CustomMD5("0_vibration"), base);
    EXPECT_NE(PlayerPrefsX::CustomMD5("1_vibratioN"), base);

    GameConfig::setCurrent(GameConfig{"another digest key", {}});
    PlayerPrefsX::ResetForTests();
    EXPECT_NE(PlayerPrefsX::CustomMD5("1_vibration"), base);
}

TEST_F(PrefsX, ShippedConfigurationWorks) {
    GameConfig::reset(); // default lookup: the installed copy unless ZANDRI_CONFIG names another
    PlayerPrefsX::ResetForTests();
    PlayerPrefsX::SetInt("_vibration", 1);
    int read = 0;
    EXPECT_TRUE(PlayerPrefsX::GetInt("_vibration", read));
    EXPECT_EQ(read, 1);
}

TEST_F(PrefsX, EmptyDeviceIdentifier) {
    device->setIdentifier("");
    PlayerPrefsX::ResetForTests();
    // The cipher needs at least one unit of the identifier as soon as the value has a character,
    // and "1" has one.
    EXPECT_THROW(PlayerPrefsX::SetInt("k", 1), KVO::PlayerPrefsXKeyError);
    // An empty value has no cipher units, so it needs no key.
    PlayerPrefsX::SetString("k", "");
    std::string read = "stale";
    EXPECT_TRUE(PlayerPrefsX::GetString("k", read));
    EXPECT_EQ(read, "");
    // A stored value with cipher units cannot be opened without a key.
    prefs().setString("k", PlayerPrefsX::EncodeTo64("ABCDEFGHIJx"));
    // Ten letters and the unit x: reading without a key returns false, while writing without one
    // throws.
    EXPECT_FALSE(PlayerPrefsX::Decrypt(prefs().getString("k"), read, "k"));
    EXPECT_EQ(read, "");
}

} // namespace
