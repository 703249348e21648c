/*
 * Stores numbers and texts as enciphered strings with a check value in front. A setter turns its
 * value into text, Encrypt combines it with the preference name, and the result goes to the
 * engine's store; a getter runs Decrypt, which deciphers first and then recomputes the check. The
 * cipher key, the digest key and the initiated flag are static and shared by all calls. Init has
 * to run before Key is read, so Encrypt, Decrypt and CustomMD5Units each call it themselves.
 */
#include "game/kvo/PlayerPrefsX.h"

#include <charconv>
#include <system_error>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "game/GameConfig.h"
#include "game/kvo/TextCodec.h"

namespace KVO {

namespace {

// The cipher key before Init: 349 printable characters. Init replaces it with
// the device identifier before it is ever used.
std::u16string builtInKey() {
    std::u16string key;
    // 37 and 94 have no common factor, so the sequence visits all 94 characters from "!" to "~"
    // before repeating; it begins "!", "F", "k".
    for (int i = 0; i < 349; ++i) key += static_cast<char16_t>(u'!' + (i * 37) % 94);
    return key;
}

// A stored value that cannot be opened at all (as opposed to one whose check fails).
struct Unreadable {};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars rejects a leading plus, so one is removed: "+5" is read as 5. A lone "+" stays
    // and fails to parse.
    if (s.size() > 1 && s.front() == '+') s.remove_prefix(1);
    return s;
}

template <class T>
T parseNumber(const std::string& key, const std::string& text, const char* what) {
    const std::string_view s = trimmed(text);
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "12abc" yields 12 but leaves `end` before the letters, so it is refused; a number outside
    // the range of T sets `ec`.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        throw PlayerPrefsXFormatError("PlayerPrefsX: the value under \"" + key + "\" is not " + what + ": \"" + text +
                                      "\"");
    return value;
}

std::string floatText(float data) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, data);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Looked up on each call, so the store always belongs to the current engine.
engine::PreferenceStore& store() { return engine::Engine::current().prefs(); }

} // namespace

std::u16string PlayerPrefsX::Key = builtInKey();

void PlayerPrefsX::Init() {
    if (initiated_) return;
    initiated_ = true;
    Key = TextCodec::toUtf16(engine::Engine::current().device().uniqueIdentifier());
}

void PlayerPrefsX::SetKey(const std::string& _key) { Key = TextCodec::toUtf16(_key); }

std::string PlayerPrefsX::CurrentKey() { return TextCodec::toUtf8(Key); }

void PlayerPrefsX::ResetForTests() {
    initiated_ = false;
    Key = builtInKey();
    MD5_KEY.clear();
}

const std::u16string& PlayerPrefsX::DigestKey() {
    // GameConfig refuses an empty key, so the digest key is never empty here.
    if (MD5_KEY.empty()) MD5_KEY = TextCodec::toUtf16(GameConfig::current().prefsDigestKey);
    return MD5_KEY;
}

void PlayerPrefsX::SetInt(const std::string& key, int data) {
    store().setString(key, Encrypt(std::to_string(data), key));
}

void PlayerPrefsX::SetFloat(const std::string& key, float data) {
    store().setString(key, Encrypt(floatText(data), key));
}

void PlayerPrefsX::SetString(const std::string& key, const std::string& data) {
    store().setString(key, Encrypt(data, key));
}

// A stored -1 and a failed read both leave -1 in `data`; only the return value tells them apart.
// When parseNumber throws, `data` keeps its previous value.
bool PlayerPrefsX::GetInt(const std::string& key, int& data) {
    if (!store().hasKey(key)) {
        data = 0;
        return true;
    }
    std::string plain;
    if (Decrypt(store().getString(key), plain, key)) {
        data = parseNumber<int>(key, plain, "a decimal integer");
        return true;
    }
    data = -1;
    return false;
}

bool PlayerPrefsX::GetFloat(const std::string& key, float& data) {
    if (!store().hasKey(key)) {
        data = 0;
        return true;
    }
    std::string plain;
    if (Decrypt(store().getString(key), plain, key)) {
        data = parseNumber<float>(key, plain, "a number");
        return true;
    }
    data = -1;
    return false;
}

bool PlayerPrefsX::GetString(const std::string& key, std::string& data) {
    if (!store().hasKey(key)) {
        data.clear();
        return true;
    }
    // Decrypt writes FailedCheckText into its output when the check fails. The separate variable
    // keeps that marker from the caller, who gets an empty text.
    std::string plain;
    if (Decrypt(store().getString(key), plain, key)) {
        data = plain;
        return true;
    }
    data.clear();
    return false;
}

void PlayerPrefsX::Save() { store().save(); }

// Folds all units of d2 into one by XOR and applies it to each unit of d1. For d2 = "ab", f = 0x61
// ^ 0x62 = 0x03. The result is as long as d1, so an empty Key gives an empty result; an empty d2
// leaves d1 as it is.
std::u16string PlayerPrefsX::DiffuseStrings(const std::u16string& d1, const std::u16string& d2) {
    char16_t f = 0;
    for (char16_t c : d2) f = static_cast<char16_t>(f ^ c);
    std::u16string out(d1.size(), u'\0');
    for (std::size_t j = 0; j < d1.size(); ++j) out[j] = static_cast<char16_t>(d1[j] ^ f);
    return out;
}

// Each output letter takes two passes over the data. Data "A" (65) with digest key "B" (66) gives,
// for i = 0, 131 / 3 = 43, then 43 ^ 65 ^ 66 = 40, and (40 + 7) % 26 = 21, the letter "V".
std::u16string PlayerPrefsX::CustomMD5Units(const std::u16string& data) {
    Init();
    const std::u16string& digestKey = DigestKey();
    std::u16string out(lengthOfFinalMD5, u'\0');
    // The digest key position runs on through both passes and all ten letters; resetting it
    // anywhere would change the check and make stored values fail.
    std::size_t k = 0;
    const auto advance = [&] { k = k + 1 == digestKey.size() ? 0 : k + 1; };
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t value = 0;
        for (char16_t c : data) {
            // The mask matters: with all units near 0xFFFF the quotient can reach 65538, which no
            // longer fits 16 bits.
            value = ((static_cast<std::uint32_t>(i) + value + c + digestKey[k]) / FirstPassDivisor) & 0xFFFF;
            advance();
        }
        for (char16_t c : data) {
            value = (value ^ c ^ digestKey[k]) & 0xFFFF;
            advance();
        }
        out[i] = static_cast<char16_t>(u'A' + (value + LetterOffset) % 26);
    }
    return out;
}

std::string PlayerPrefsX::CustomMD5(const std::string& data) {
    return TextCodec::toUtf8(CustomMD5Units(TextCodec::toUtf16(data)));
}

std::string PlayerPrefsX::Encrypt(const std::string& data, const std::string& additionalKey) {
    Init();
    const std::u16string plain = TextCodec::toUtf16(data);
    const std::u16string extra = TextCodec::toUtf16(additionalKey);
    const std::u16string ks = DiffuseStrings(Key, extra);
    // An empty key stream would make the modulo below divide by zero. Empty text never enters that
    // loop, so it is still allowed.
    if (ks.empty() && !plain.empty())
        throw PlayerPrefsXKeyError("PlayerPrefsX: the device identifier is empty, so \"" + additionalKey +
                                   "\" cannot be enciphered");
    std::u16string stored = CustomMD5Units(plain + extra);
    // The key stream repeats when the text is longer: with three key units, the fourth text unit
    // uses ks[0] again.
    for (std::size_t j = 0; j < plain.size(); ++j) stored += static_cast<char16_t>(plain[j] ^ ks[j % ks.size()]);
    return EncodeTo64(TextCodec::toUtf8(stored));
}

// XOR undoes itself, so the key stream built as in Encrypt restores the text. Unreadable is thrown
// and caught only in here, giving all unopenable values one exit; other exceptions pass through to
// the caller.
bool PlayerPrefsX::Decrypt(const std::string& _e, std::string& data, const std::string& additionalKey) {
    std::u16string plain;
    try {
        Init();
        const auto bytes = TextCodec::base64Decode(_e);
        if (!bytes) throw Unreadable{};
        const std::u16string s = TextCodec::toUtf16(*bytes);
        // Must come before the second substr, which throws std::out_of_range when the text is
        // shorter than the check. Exactly ten units is valid and means an empty text.
        if (s.size() < static_cast<std::size_t>(lengthOfFinalMD5)) throw Unreadable{};
        const std::u16string check = s.substr(0, lengthOfFinalMD5);
        const std::u16string cipher = s.substr(lengthOfFinalMD5);
        const std::u16string extra = TextCodec::toUtf16(additionalKey);
        const std::u16string ks = DiffuseStrings(Key, extra);
        if (ks.empty() && !cipher.empty()) throw Unreadable{};
        for (std::size_t j = 0; j < cipher.size(); ++j) plain += static_cast<char16_t>(cipher[j] ^ ks[j % ks.size()]);
        // Needs the same order as in Encrypt, text first and then name, or the recomputed check
        // differs.
        if (CustomMD5Units(plain + extra) != check) {
            data = FailedCheckText;
            return false;
        }
    } catch (const Unreadable&) {
        data.clear();
        return false;
    }
    data = TextCodec::toUtf8(plain);
    return true;
}

std::string PlayerPrefsX::EncodeTo64(const std::string& text) { return TextCodec::base64Encode(text); }

std::string PlayerPrefsX::DecodeFrom64(const std::string& encoded) {
    auto bytes = TextCodec::base64Decode(encoded);
    if (!bytes) throw PlayerPrefsXFormatError("PlayerPrefsX: the stored text is not Base64");
    return TextCodec::toUtf8(TextCodec::toUtf16(*bytes));
}

} // namespace KVO
