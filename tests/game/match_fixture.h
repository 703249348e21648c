/*
 * Builds a playable match without the real scene and gives tests handles to inspect and rearrange
 * it. A test calls startMatch first: it copies the options into the static TitleScreen settings,
 * registers build as scene 1 and loads it, which creates the objects and connects them to the
 * manager. After that the accessors work, and clearBoard, drainPile and Board::lay set up a
 * position. The static settings outlive a test, so TearDown puts them back.
 */
#pragma once
// A small match scene for the match unit tests: a 7 x 7 board of cells with
// generated lines, a 52-card deck, the card template, four hands, the seat
// panels and the pop-ups the controller writes to. No layout and no canvas:
// pointer handlers are called directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/ui/ui.h"
#include "scenes/BoardLines.h"
#include "game/match/ZandriManager.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"

namespace matchtest {

using Zandri::Cards;
using Zandri::CardsPtr;
using Zandri::CardType;

// An index of -2 asks for a derived one, value * 10 + suit, so value 7 of suit 2 gets 72 and the
// sprite name "card_7_2". The marker is not -1 because that means an empty cell. Derived numbers
// start at 21 and can coincide with the 0..51 that fullDeck passes, so take care when mixing both
// kinds.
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
    // The size before the push is the card's index, (suit - 1) * 13 + its place in values; the ace
    // of suit 1 gets 12.
    for (int s = 1; s <= 4; ++s)
        for (int v : values) deck.push_back(card(v, static_cast<CardType>(s), static_cast<int>(deck.size())));
    return deck;
}

// Cells only: 49 Slots named "S<index>", tagged, lines wired.
struct Board {
    std::vector<engine::Ref<Slot>> cells;
    void build(engine::Engine& engine, engine::SceneObject* parent = nullptr) {
        // Dropping old references first keeps position i in the list equal to cell i when build is
        // called again.
        cells.clear();
        for (int i = 0; i < 49; ++i) {
            auto& o = engine.createObject("S" + std::to_string(i), parent);
            o.setTag("Droper");
            // Cells run left to right and then down, 90 units apart: cell 10 is column 3 of row 1,
            // at (270, -90).
            o.setLocalPosition(engine::Vec3(static_cast<float>(i % 7) * 90, static_cast<float>(-(i / 7)) * 90, 0));
            cells.emplace_back(&o.addComponent<Slot>());
        }
        // The lines are wired after the loop because they need the complete set of cells, in index
        // order.
        std::vector<Slot*> raw;
        for (auto& c : cells) raw.push_back(c.get());
        scenes::wireBoardLines(raw);
    }
    // Lays a record on a cell without a card object (enough for evaluation).
    void lay(int index, const CardsPtr& c) {
        // Both fields change together: filledCells looks at CardIndex alone, so setting just the
        // card would leave the cell counted as empty.
        cells[index]->card = c;
        cells[index]->CardIndex = c->cardindex;
    }
    void clear(int index) {
        cells[index]->card.reset();
        // The children are detached, not destroyed, so card objects from this cell live on outside
        // the board. Detaching moves the next child to position 0, which is why the loop keeps
        // asking for that one until none is left.
        cells[index]->CardIndex = -1;
        while (auto* child = cells[index]->gameObject().child(0)) child->setParent(nullptr, true);
    }
};

// The defaults for ai, players and combo match the values TearDown restores. The number of players
// does not change what build creates: there are four seats in any case.
struct MatchOptions {
    bool ai = true;
    int players = 2;
    bool combo = false;
    bool withSound = false;
};

class MatchFixture : public ::testing::Test {
protected:
    // The engine is declared first because the runner is constructed from it. Members are
    // destroyed in reverse order, so the runner and the references go before the engine.
    engine::Engine eng{engine::EngineOptions{{720, 1280}, 7}};
    engine::HeadlessRunner runner{eng};
    Board board;
    engine::Ref<Zandri::ZandriManager> manager;
    // Both sources stay empty unless the match was started with withSound.
    engine::Ref<engine::AudioSource> tickSource;
    engine::Ref<engine::AudioSource> buttonSource;

    void TearDown() override {
        TitleScreen::NoOfPlayers = 2;
        TitleScreen::ISAION = true;
        TitleScreen::ISComboModeOn = false;
        // The dragged item is static too, and a test that ends in mid-drag would otherwise leave
        // it to the next one.
        DraggingCard::itemBeingDragged.reset();
    }

    void startMatch(MatchOptions options) {
        TitleScreen::NoOfPlayers = options.players;
        TitleScreen::ISAION = options.ai;
        TitleScreen::ISComboModeOn = options.combo;
        // The options are captured by value because the engine keeps the builder after startMatch
        // has returned.
        eng.registerScene(1, "match", [this, options](engine::Engine& e) { build(e, options); });
        runner.loadScene(1);
    }

    // The reference is empty until startMatch has run, and hand, handCards and drainPile depend on
    // it as well.
    Zandri::ZandriManager& zm() { return *manager; }
    engine::SceneObject& hand(int seat) { return *zm().PlayersDeck[seat]; }
    // The list is a snapshot in child order, skipping children without a DraggingCard. Fetch it
    // again after cards have moved.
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

private:
    void build(engine::Engine& e, const MatchOptions& options) {
        if (options.withSound) {
            auto& so = e.createObject("SoundManager");
            auto& tick = so.addComponent<engine::AudioSource>();
            auto& buttons = so.addComponent<engine::AudioSource>();
            auto& sm = so.addComponent<SoundManager>();
            sm.ADSExtra = &tick;
            sm.ADSButtons = &buttons;
            sm.ACTimer = std::make_shared<engine::AudioClip>(engine::AudioClip{"timer", 1.0f});
            sm.ACYouWin = std::make_shared<engine::AudioClip>(engine::AudioClip{"you_win", 1.0f});
            tickSource = &tick;
            buttonSource = &buttons;
        }
        auto& root = e.createObject("Match");
        auto& boardParent = e.createObject("Board", &root);
        // The board comes before the manager, which receives a copy of the cell list below.
        board.build(e, &boardParent);

        auto& pile = e.createObject("Pile", &root);
        auto& templ = e.createObject("CardTemplate", &root);
        templ.addComponent<engine::Image>();
        templ.addComponent<engine::CanvasGroup>();
        templ.addComponent<DraggingCard>();
        // The template stays inactive so that it does not take part as a card itself.
        templ.setActive(false);

        // The manager is added before its fields are filled. This works because a scene builder
        // finishes before any hook runs, so the assignments have to stay inside build.
        auto& m = root.addComponent<Zandri::ZandriManager>();
        manager = &m;
        m.Deck = fullDeck();
        m.DragPrefab = &templ;
        m.DragParent = &pile;
        m.BoardParent = &boardParent;
        m.Slots = board.cells;
        m.BackCard = std::make_shared<engine::Sprite>();
        m.BackCard->name = "card_back";
        for (int seat = 0; seat < 4; ++seat) {
            m.PlayersDeck.emplace_back(&e.createObject("Hand" + std::to_string(seat), &root));
            auto& panelObject = e.createObject("Panel" + std::to_string(seat), &root);
            panelObject.setActive(false);
            auto& panel = panelObject.addComponent<Zandri::PlayerUI>();
            panel.Parent = &panelObject;
            panel.txtPlayerName = &e.createObject("Name", &panelObject).addComponent<engine::Text>();
            panel.txtPlayerScore = &e.createObject("Score", &panelObject).addComponent<engine::Text>();
            panel.ProfilePic = &e.createObject("Pic", &panelObject).addComponent<engine::Image>();
            panel.PlayerColorRing = &e.createObject("Ring", &panelObject).addComponent<engine::Image>();
            m.UIPlayer.emplace_back(&panel);
            // Colours and sprite names differ by seat, for example red 20 and "seat_2" for seat 2,
            // so a test can tell whose look was applied.
            m.PlayerBoarderColor.push_back(engine::Color::rgb(10 * seat, 0, 0));
            auto seatSprite = std::make_shared<engine::Sprite>();
            seatSprite->name = "seat_" + std::to_string(seat);
            m.PlayerSp.push_back(seatSprite);
        }
        auto& current = e.createObject("CurrentPanel", &root);
        auto& currentPanel = current.addComponent<Zandri::PlayerUI>();
        currentPanel.txtPlayerName = &e.createObject("Name", &current).addComponent<engine::Text>();
        currentPanel.txtPlayerScore = &e.createObject("Score", &current).addComponent<engine::Text>();
        m.CurrentPlayerUI = &currentPanel;

        auto& overlay = e.createObject("Overlay", &root);
        // There is one dummy for each cell, with D<i> at the same index as S<i>. Both the dummy
        // and the overlay start hidden, so showing one takes activating both.
        for (int i = 0; i < 49; ++i) {
            auto& o = e.createObject("D" + std::to_string(i), &overlay);
            m.DummyCards.emplace_back(&o.addComponent<engine::Image>());
            o.setActive(false);
        }
        overlay.setActive(false);
        m.DummyParent = &overlay;
        auto& popUp = e.createObject("ScorePopUp", &root);
        m.txtScoreAnimation = &popUp.addComponent<engine::Text>();
        popUp.setActive(false);
        auto& total = e.createObject("TotalPopUp", &root);
        // The manager gets just the parent object, with Sum as child 0 and Times as child 1, so
        // keep this order.
        e.createObject("Sum", &total).addComponent<engine::Text>();
        e.createObject("Times", &total).addComponent<engine::Text>();
        total.setActive(false);
        m.txtTotalTurnScore = &total;
        m.txtPlayerTurn = &e.createObject("Banner", &root).addComponent<engine::Text>();
        m.NewProgress = &e.createObject("Progress", &root).addComponent<engine::Image>();
        m.RewardAdButton = &e.createObject("RewardButton", &root);
        m.RewardAdButton->setActive(false); // hidden as in the match scene; only an offer shows it

        m.GameCompletUI = &e.createObject("GameComplete", &root);
        m.GameCompletUI->setActive(false);
        m.txtWinner = &e.createObject("Winner", m.GameCompletUI.get()).addComponent<engine::Text>();
        // The pairs point at the manager's own members, so the loop below fills them in place.
        // Their order must match the counter, which starts at 2 and goes up by one per board.
        const std::pair<engine::Ref<engine::SceneObject>*, std::vector<engine::Ref<Zandri::WinScreenPlayer>>*>
            boards[] = {
                {&m.Win2Player, &m.WinPlayers2}, {&m.Win3Player, &m.WinPlayers3}, {&m.Win4Player, &m.WinPlayers4}};
        int players = 2;
        for (auto [boardObject, rows] : boards) {
            auto& b = e.createObject("Win" + std::to_string(players), &root);
            b.setActive(false);
            *boardObject = &b;
            // A board has as many rows as players, so the three boards get 2, 3 and 4 rows. Board
            // and rows both start hidden.
            for (int r = 0; r < players; ++r) {
                auto& rowObject = e.createObject("Row" + std::to_string(r), &b);
                rowObject.setActive(false);
                auto& row = rowObject.addComponent<Zandri::WinScreenPlayer>();
                row.Parent = &rowObject;
                row.txtName = &e.createObject("Name", &rowObject).addComponent<engine::Text>();
                row.txtScore = &e.createObject("Score", &rowObject).addComponent<engine::Text>();
                row.ProfilePic = &e.createObject("Pic", &rowObject).addComponent<engine::Image>();
                row.txtPlace = &e.createObject("Place", &rowObject).addComponent<engine::Text>();
                rows->emplace_back(&row);
            }
            ++players;
        }
    }
};

} // namespace matchtest
