/*
 * Puts the platform options and the process-wide game state back to their defaults around each
 * test, because both outlive the engine a test owns. A test first picks its options if it needs
 * special ones, then calls startAds to take the ad manager through consent to its first loads, and
 * calls settle whenever a later load has to finish. Nothing advances on its own: time passes as
 * the runner steps frames. The log helpers work on copies of the entries, so a list taken earlier
 * does not show later ones.
 */
#pragma once
// Shared set-up for the advertising and online-services tests: a fresh engine
// with a fake clock, default platform options (bundled remote configuration,
// ads network filling), built-in advertisement identifiers, and helpers that
// read the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/MyAdManager.h"
#include "game/shell/ProcessState.h"
#include "platform/control.h"

namespace services_test {

// A 20 x 10 PNG picture.
inline const std::vector<std::uint8_t> Png20x10{
    137, 80,  78,  71,  13,  10,  26,  10,  0,   0,   0,   13,  73,  72,  68, 82, 0,   0,   0,   20,
    0,   0,   0,   10,  8,   6,   0,   0,   0,   180, 85,  126, 230, 0,   0,  0,  23,  73,  68,  65,
    84,  120, 156, 99,  248, 207, 192, 240, 159, 154, 152, 97,  212, 192, 81, 3,  135, 163, 129, 0,
    127, 68,  142, 128, 149, 92,  23,  163, 0,   0,   0,   0,   73,  69,  78, 68, 174, 66,  96,  130};

// The destructor body runs before the members are destroyed, so the reset there still happens
// while the engine is alive.
struct ServicesTest : ::testing::Test {
    engine::Engine engine;
    // Must stay below engine: the runner is built on it and has to be destroyed first.
    engine::HeadlessRunner run{engine};

    ServicesTest() {
        platform::configure({});
        Zandri::ResetProcessState();
    }
    ~ServicesTest() override {
        platform::configure({});
        Zandri::ResetProcessState();
    }

    // Like the two helpers below, this starts from default options and hands over the whole set,
    // so calling two of them does not combine their settings.
    static void useRemoteSource(std::string source) {
        platform::PlatformOptions o;
        o.remoteConfigSource = std::move(source);
        platform::configure(o);
    }
    static void useDataDir(std::filesystem::path dir) {
        platform::PlatformOptions o;
        o.dataDir = std::move(dir);
        platform::configure(o);
    }
    static void useHouseAdHost(std::string host) {
        platform::PlatformOptions o;
        o.houseAdHost = std::move(host);
        platform::configure(o);
    }

    std::vector<std::string> texts(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& e : engine.log().entries())
            if (e.level == level) out.push_back(e.text);
        return out;
    }
    std::vector<std::string> infos() { return texts(engine::LogLevel::Info); }
    std::vector<std::string> errors() { return texts(engine::LogLevel::Error); }
    // Compares whole entries; use hasPrefix where the end of a message varies.
    static bool has(const std::vector<std::string>& list, const std::string& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    }
    static bool hasPrefix(const std::vector<std::string>& list, const std::string& prefix) {
        return std::any_of(list.begin(), list.end(), [&](const std::string& t) { return t.starts_with(prefix); });
    }
    static int count(const std::vector<std::string>& list, const std::string& text) {
        return static_cast<int>(std::count(list.begin(), list.end(), text));
    }
    // Searches the entries of all levels, unlike infos and errors, which makes it the right check
    // for something that must not be logged at all.
    bool anyLogContains(const std::string& part) {
        for (const auto& e : engine.log().entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }

    // Init, answer the consent form, and run until the first loads are in.
    MyAdManager& startAds(bool accept = true) {
        // The frames between Init and the answer let the consent flow advance. The load frames
        // come after the answer, because no load starts without consent.
        MyAdManager& manager = MyAdManager::Instance();
        manager.Init();
        run.frames(3);
        platform::adsAnswerConsent(accept);
        run.frames(platform::adLoadFrames + 4);
        return manager;
    }
    // Long enough for a load started just before to finish, with three frames on top.
    void settle() { run.frames(platform::adLoadFrames + 3); }
};

} // namespace services_test
