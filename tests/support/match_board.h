#pragma once
// Card records and a bare board of cells for the match's unit tests: 49 Slots
// named "S<index>" and tagged as the match scene's cells are, each with its
// twelve lines taken from the rules core's board tables (the designer's
// wiring is the match scene's; see scenes/BoardLines.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/texture.h"
#include "game/match/Cards.h"
#include "game/match/Slot.h"
#include "game/match/ZandriManager.h"
#include "game/rules/Board.h"
#include "game/shell/ProcessState.h"

namespace matchtest {

using Zandri::Cards;
using Zandri::CardsPtr;
using Zandri::CardType;

inline CardsPtr card(int value, CardType suit, int index = -2) {
    auto c = std::make_shared<Cards>();
    c->cardvalue = value;
    c->cardtype = suit;
    c->cardindex = index == -2 ? value * 10 + static_cast<int>(suit) : index;
    c->image = std::make_shared<engine::Sprite>();
    c->image->name = "card_" + std::to_string(value) + "_" + std::to_string(static_cast<int>(suit));
    return c;
}

// 0..51 suit by suit, values 2..13 and 35 for the ace.
inline std::vector<CardsPtr> fullDeck() {
    std::vector<CardsPtr> deck;
    const int values[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 35};
    for (int s = 1; s <= 4; ++s)
        for (int v : values) deck.push_back(card(v, static_cast<CardType>(s), static_cast<int>(deck.size())));
    return deck;
}

// Fills the twelve lines of every cell from the rules core: line field f of
// cell i holds the run the core gives that field, its cells in ascending
// order, or nothing where the run would leave the board.
inline void wireLinesFromRules(const std::vector<engine::Ref<Slot>>& cells) {
    namespace rules = Zandri::rules;
    for (int cell = 0; cell < rules::kCells; ++cell) {
        const auto lines = cells[static_cast<std::size_t>(cell)]->lines();
        const rules::CellRuns& through = rules::runsThrough(cell);
        for (int field = 0; field < rules::kLinesPerCell; ++field) {
            Zandri::SlotsGird& line = *lines[static_cast<std::size_t>(field)];
            line.slots.clear();
            const int run = through.byField[static_cast<std::size_t>(field)];
            if (run == rules::kNoRun) continue;
            for (int member : rules::runs()[static_cast<std::size_t>(run)])
                line.slots.push_back(cells[static_cast<std::size_t>(member)]);
        }
    }
}

// Cells only: 49 Slots named "S<index>", tagged, lines wired.
struct Board {
    std::vector<engine::Ref<Slot>> cells;
    void build(engine::Engine& engine, engine::SceneObject* parent = nullptr) {
        cells.clear();
        for (int i = 0; i < 49; ++i) {
            auto& o = engine.createObject("S" + std::to_string(i), parent);
            o.setTag("Droper");
            o.setLocalPosition(engine::Vec3(static_cast<float>(i % 7) * 90, static_cast<float>(-(i / 7)) * 90, 0));
            cells.emplace_back(&o.addComponent<Slot>());
        }
        wireLinesFromRules(cells);
    }
    // Lays a record on a cell without a card object (enough for evaluation).
    void lay(int index, const CardsPtr& c) {
        cells[index]->card = c;
        cells[index]->CardIndex = c->cardindex;
    }
    void clear(int index) {
        cells[index]->card.reset();
        cells[index]->CardIndex = -1;
        while (auto* child = cells[index]->gameObject().child(0)) child->setParent(nullptr, true);
    }
};

// A bare board and a controller that never starts (no frame runs): enough
// for the controller's evaluation of lines and of trial placements.
class BareBoardTest : public ::testing::Test {
protected:
    engine::Engine eng;
    Board board;
    Zandri::ZandriManager* zm = nullptr;
    void SetUp() override {
        board.build(eng);
        zm = &eng.createObject("Controller").addComponent<Zandri::ZandriManager>();
    }
    void TearDown() override { Zandri::ResetProcessState(); }
};

} // namespace matchtest
