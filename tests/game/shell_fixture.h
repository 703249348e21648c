#pragma once
// Shared set-up for the shell and utility-library tests: a fresh engine with a
// fake clock, an in-memory preference store, a fake device, a fixed digest key
// and the process-wide state of the enciphered store and the sound switch
// reset, so that every test starts like a new process.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "game/GameConfig.h"
#include "game/kvo/PlayerPrefsX.h"
#include "game/shell/ProcessState.h"
#include "game/shell/SoundManager.h"

namespace shell_test {

inline constexpr const char* DeviceId = "device-under-test-7f3a";
inline constexpr const char* DigestKey = "a digest key for tests: ~!@# 0123456789 {}[]";

struct ShellTest : ::testing::Test {
    engine::Engine engine;
    engine::HeadlessRunner run{engine};
    engine::FakeDevice* device = nullptr;

    ShellTest() {
        auto fake = std::make_unique<engine::FakeDevice>(DeviceId);
        device = fake.get();
        engine.setDevice(std::move(fake));
        GameConfig::setCurrent(GameConfig{DigestKey, {}});
        Zandri::ResetProcessState();
        engine::AudioListener::setVolume(1);
    }
    ~ShellTest() override {
        Zandri::ResetProcessState();
        GameConfig::reset();
    }

    engine::PreferenceStore& prefs() { return engine.prefs(); }
};

} // namespace shell_test
