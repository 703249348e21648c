#pragma once
// A headless engine with the game's scenes registered and the match options
// set, for the end-to-end suites of the match scene.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "game/match/DraggingCard.h"
#include "game/shell/ProcessState.h"
#include "game/shell/TitleScreen.h"
#include "scenes/MatchPlayer.h"
#include "scenes/MatchScene.h"
#include "scenes/SceneCatalog.h"

namespace scenetest {

struct MatchOptions {
    int players = 2;
    bool computer = true;
    bool combo = true;
    std::uint64_t seed = 1;
};

// Owns one engine; the match options are process-wide, so they are set before
// the load, and every process-wide field is put back afterwards.
class MatchHarness {
public:
    explicit MatchHarness(const MatchOptions& options)
        : engine_(engine::EngineOptions{{720, 1280}, options.seed}), runner_(engine_), player_(engine_, runner_) {
        TitleScreen::NoOfPlayers = options.players;
        TitleScreen::ISAION = options.computer;
        TitleScreen::ISComboModeOn = options.combo;
        registerGameScenes(engine_);
        runner_.loadScene(scenes::kMatchSceneIndex);
    }
    ~MatchHarness() { Zandri::ResetProcessState(); }
    MatchHarness(const MatchHarness&) = delete;
    MatchHarness& operator=(const MatchHarness&) = delete;

    engine::Engine& engine() { return engine_; }
    engine::HeadlessRunner& runner() { return runner_; }
    scenes::MatchPlayer& player() { return player_; }
    Zandri::ZandriManager& match() { return player_.manager(); }

private:
    engine::Engine engine_;
    engine::HeadlessRunner runner_;
    scenes::MatchPlayer player_;
};

} // namespace scenetest
