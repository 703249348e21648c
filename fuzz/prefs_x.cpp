// The enciphered preference reader on arbitrary stored text: Decrypt reports
// false or true, and GetInt either reads a number, reports a failed check, or
// throws PlayerPrefsXFormatError for a value that passes its check but is not
// a number. The first byte chooses how the rest is used: as stored text
// directly, or as a plain value that is enciphered first (to reach the
// parsing paths behind a passing check).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "game/GameConfig.h"
#include "game/kvo/PlayerPrefsX.h"

namespace {

engine::Engine& fuzzEngine() {
    static engine::Engine* engine = [] {
        auto* e = new engine::Engine();
        e->setDevice(std::make_unique<engine::FakeDevice>("fuzz-device-1"));
        GameConfig::setCurrent(GameConfig{"a digest key for fuzzing ~!@# 0123456789", {}});
        return e;
    }();
    return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using KVO::PlayerPrefsX;
    engine::Engine& engine = fuzzEngine();
    if (size == 0) return 0;
    const bool encipherFirst = data[0] & 1;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (encipherFirst) text = PlayerPrefsX::Encrypt(text, "_vibration");

    std::string plain;
    const bool opened = PlayerPrefsX::Decrypt(text, plain, "_vibration");
    if (encipherFirst && !opened) std::abort(); // what Encrypt writes must open

    engine.prefs().setString("_vibration", text);
    int value = 0;
    try {
        const bool ok = PlayerPrefsX::GetInt("_vibration", value);
        if (!ok && value != -1) std::abort();
    } catch (const KVO::PlayerPrefsXFormatError&) {
    }
    float number = 0;
    try {
        (void)PlayerPrefsX::GetFloat("_vibration", number);
    } catch (const KVO::PlayerPrefsXFormatError&) {
    }
    return 0;
}
