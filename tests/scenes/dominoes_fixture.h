#pragma once
// The dominoes scene after its deal, with helpers that rewrite the dealt
// hands before the first turn opens, so that a test decides who holds what.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "game/prototypes/dominoes/BoardObject.h"
#include "game/prototypes/dominoes/DominozManager.h"
#include "scenes/DominoesScene.h"
#include "scenes/SceneCatalog.h"

namespace dominoestest {

using Face = std::pair<int, int>; // top, bottom

class DominoesTable : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }

    // A new engine with the scene loaded and dealt; the first turn waits.
    void fresh() {
        runner_.reset();
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{{720, 1280}, 11});
        runner_ = std::make_unique<engine::HeadlessRunner>(*engine_);
        registerGameScenes(*engine_);
        runner_->loadScene(scenes::kDominoesSceneIndex);
        ASSERT_NE(DominozManager::Instance.get(), nullptr);
    }

    DominozManager& manager() { return *DominozManager::Instance.get(); }
    BoardObject& board(int i) { return *manager().cell(i); }
    std::vector<engine::Ref<Dominoz>>& hand(int seat) { return manager().hand(seat)->PlayerDominoz; }

    // Gives `seat` exactly these tiles: the first dealt tiles take the faces,
    // the rest leave the hand and the table.
    void setHand(int seat, const std::vector<Face>& faces) {
        auto& tiles = hand(seat);
        ASSERT_GE(tiles.size(), faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            tiles[i]->TopId = faces[i].first;
            tiles[i]->BottomId = faces[i].second;
        }
        for (std::size_t i = faces.size(); i < tiles.size(); ++i) engine_->destroy(tiles[i]->gameObject());
        tiles.resize(faces.size());
    }
    // Seats 1 to 3 hold tiles that fit nothing the tests lay, unless set.
    void setComputerHands(const std::vector<Face>& seat1) {
        setHand(1, seat1);
        setHand(2, {{0, 0}, {0, 1}});
        setHand(3, {{0, 2}, {1, 1}});
    }
    // Ends the pause after the deal: the first turn opens.
    void openFirstTurn() { runner_->runFor(DominozManager::kDealPause + 0.05f); }

    // Drags a tile of the human's hand onto a chain cell with the pointer.
    void layByHand(Dominoz& tile, int cell) {
        runner_->drag(tile.gameObject().position().xy(), board(cell).gameObject().position().xy());
    }

    std::vector<std::string> logSince(std::size_t index) {
        std::vector<std::string> texts;
        for (const auto& e : engine_->log().since(index)) texts.push_back(e.text);
        return texts;
    }
    std::string info() { return manager().GameInfo->text; }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};

} // namespace dominoestest
