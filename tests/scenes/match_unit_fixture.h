#pragma once
// The match scene as the game builds it (scenes::buildMatchScene), for the
// match's unit suites: they reach the controller, its cells and hands
// directly and call the pointer handlers themselves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/ui/ui.h"
#include "game/match/DraggingCard.h"
#include "game/match/ZandriManager.h"
#include "game/shell/ProcessState.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"
#include "scenes/MatchScene.h"
#include "support/match_board.h"

namespace matchtest {

struct MatchOptions {
    bool ai = true;
    int players = 2;
    bool combo = false;
};

class MatchFixture : public ::testing::Test {
protected:
    engine::Engine eng{engine::EngineOptions{{720, 1280}, 7}};
    engine::HeadlessRunner runner{eng};
    // The scene's cells (zm().Slots), so that Board::lay and clear work on them.
    Board board;
    engine::Ref<Zandri::ZandriManager> manager;
    // The sound manager's sources: the timer tick and the one-shot sounds.
    engine::Ref<engine::AudioSource> tickSource;
    engine::Ref<engine::AudioSource> buttonSource;

    void TearDown() override { Zandri::ResetProcessState(); }

    void startMatch(MatchOptions options) {
        TitleScreen::NoOfPlayers = options.players;
        TitleScreen::ISAION = options.ai;
        TitleScreen::ISComboModeOn = options.combo;
        eng.registerScene(scenes::kMatchSceneIndex, scenes::kMatchSceneName, scenes::buildMatchScene);
        runner.loadScene(scenes::kMatchSceneIndex);
        manager = eng.findObjectOfType<Zandri::ZandriManager>();
        ASSERT_NE(manager.get(), nullptr) << "the match scene has no controller";
        board.cells = zm().Slots;
        if (SoundManager* sound = SoundManager::Instance.get()) {
            tickSource = sound->ADSExtra;
            buttonSource = sound->ADSButtons;
        }
    }

    Zandri::ZandriManager& zm() { return *manager; }
    engine::SceneObject& hand(int seat) { return *zm().PlayersDeck[seat]; }
    std::vector<DraggingCard*> handCards(int seat) {
        std::vector<DraggingCard*> out;
        for (auto* child : hand(seat).children())
            if (auto* c = child->getComponent<DraggingCard>()) out.push_back(c);
        return out;
    }
    int filledCells() const {
        int n = 0;
        for (auto& c : board.cells) n += c->CardIndex != -1;
        return n;
    }
    // Empties every cell (the start cards go away) so a test can lay out
    // exactly the board it needs.
    void clearBoard() {
        for (int i = 0; i < 49; ++i) board.clear(i);
    }
    // Takes every card out of the pile, so turn changes deal nothing.
    void drainPile() { zm().LocalDeckCard.clear(); }
};

} // namespace matchtest
