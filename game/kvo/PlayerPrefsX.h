#pragma once
// Enciphered preference store: integers, floats and texts kept in the engine's
// plain preference store so that a value edited by hand, copied under another
// key or copied from another device is detected when read.
//
// Stored value = Base64 (with padding) of the UTF-8 bytes of
//     CustomMD5(plain + key name)   ten capital letters, the check value
//   + cipher text                   one 16-bit code unit per code unit of plain
// The cipher key is the device's unique identifier (set by Init); the digest
// key MD5_KEY comes from the game's configuration file (GameConfig).
//
// All texts cross this interface as UTF-8 and are worked on as UTF-16 code
// units inside. Main thread only; the static state is per process.
#include <stdexcept>
#include <string>
#include <vector>

namespace KVO {

// A stored value passed its check but its text is not a number of the asked
// type (only possible when the digest key and device key were both known to
// whoever wrote it).
class PlayerPrefsXFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Encrypt was asked to encipher a non-empty text while the cipher key is empty
// (the device reported an empty identifier).
class PlayerPrefsXKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlayerPrefsX {
public:
    // Fixed values of the check. They must stay the same for writing and
    // reading, or every stored value fails its check.
    static constexpr int lengthOfFinalMD5 = 10;
    static constexpr unsigned FirstPassDivisor = 3;
    static constexpr unsigned LetterOffset = 7;
    // Text of a value whose check failed.
    static constexpr const char* FailedCheckText = "<<0>>";

    // First call only: marks the store initiated and sets Key to the current
    // device's unique identifier.
    static void Init();

    // Store Encrypt(value as text, key) under `key`; call Save to write to storage.
    static void SetInt(const std::string& key, int data);
    static void SetFloat(const std::string& key, float data);
    static void SetString(const std::string& key, const std::string& data);

    // Absent key: 0 / 0 / "" and true. Check passes: the value and true.
    // Check fails or the value cannot be opened: -1 / -1 / "" and false.
    // A value that passes its check but is not a number throws PlayerPrefsXFormatError.
    static bool GetInt(const std::string& key, int& data);
    static bool GetFloat(const std::string& key, float& data);
    static bool GetString(const std::string& key, std::string& data);

    // Asks the engine's preference store to write itself to storage.
    static void Save();

    static std::string Encrypt(const std::string& data, const std::string& additionalKey);
    // Check fails: data = "<<0>>", false. Not Base64, fewer than ten units
    // after decoding, or an empty cipher key with a non-empty cipher text:
    // data = "", false.
    static bool Decrypt(const std::string& _e, std::string& data, const std::string& additionalKey);
    // Keyed check value of ten capital letters (not the MD5 message digest).
    static std::string CustomMD5(const std::string& data);
    static std::string EncodeTo64(const std::string& text);
    // Throws PlayerPrefsXFormatError when `encoded` is not Base64.
    static std::string DecodeFrom64(const std::string& encoded);

    // Forgets Init, the cipher key and the digest key, so that the next use
    // reads the device identifier and the configuration again. For tests.
    static void ResetForTests();

    // Current state, for tests and diagnostics.
    static bool initiated() { return initiated_; }
    static std::string CurrentKey();

private:
    static std::u16string DiffuseStrings(const std::u16string& d1, const std::u16string& d2);
    static void SetKey(const std::string& _key);
    static std::u16string CustomMD5Units(const std::u16string& data);
    static const std::u16string& DigestKey();

    static inline std::u16string MD5_KEY; // loaded from the configuration on first use
    static std::u16string Key;
    static inline bool initiated_ = false;
};

} // namespace KVO
