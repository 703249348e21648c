// Placing a card by tap and by key through the driver's pointer and key ops:
// the placement lands where a drop would, and is refused where a drop would.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "game/match/TapPlacement.h"
#include "game/rules/Computer.h"
#include "game/shell/CardOptionsPanel.h"

namespace drivertest {
namespace {

class DriverTap : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        must({{"op", "load"}, {"scene", "match"}});
    }
    json match() { return must({{"op", "state"}})["match"]; }
    json find(const std::string& path) { return must({{"op", "find"}, {"path", path}})["object"]; }
    // The id of the card at `position` in seat 0's hand.
    json handCard(int position) {
        return must({{"op", "tree"}, {"path", "Hand0"}})["objects"][static_cast<std::size_t>(1 + position)];
    }
    void tapObject(const json& record) {
        const json& r = record.at("rect");
        must({{"op", "click"},
              {"x", r[0].get<float>() + r[2].get<float>() / 2},
              {"y", r[1].get<float>() + r[3].get<float>() / 2}});
    }
    void key(const std::string& name) { must({{"op", "key"}, {"key", name}}); }
    void step(double seconds) { must({{"op", "step"}, {"seconds", seconds}}); }
    // Runs the match until `seat` is to move, at most `seconds` of play.
    void stepUntilTurn(int seat, double seconds) {
        for (double t = 0; t < seconds && match()["currentTurn"] != seat; t += 0.25) step(0.25);
        ASSERT_EQ(match()["currentTurn"], seat);
    }
    bool chosenShown() { return find("SelectionOutline")["visible"].get<bool>(); }
    bool placed(const json& before, int cell, int handPosition) {
        const json after = match();
        return after["onTableCard"] == before["onTableCard"].get<int>() + 1 &&
               after["cells"][static_cast<std::size_t>(cell)]["cardIndex"] ==
                   before["hands"][0][static_cast<std::size_t>(handPosition)]["cardIndex"];
    }
};

TEST_F(DriverTap, TappingACardThenAnEmptyCellPlacesItThere) {
    const json before = match();
    const json card = handCard(2);
    tapObject(card);
    EXPECT_TRUE(chosenShown());
    tapObject(find("S30"));
    EXPECT_TRUE(placed(before, 30, 2));
    EXPECT_FALSE(chosenShown());
    const json onCell = must({{"op", "find"}, {"id", card["id"]}})["object"];
    EXPECT_EQ(onCell["parent"], find("S30")["id"]);
    EXPECT_EQ(onCell["pos"], find("S30")["pos"]) << "a tapped card lands in the middle of its cell";
}

TEST_F(DriverTap, ATapThatDoesNotPlaceLeavesTheMatchAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"occupied cell",
         [this] {
             tapObject(handCard(0));
             tapObject(find("S9"));
         }},
        {"same card again",
         [this] {
             tapObject(handCard(0));
             tapObject(handCard(0));
             EXPECT_FALSE(chosenShown());
             tapObject(find("S30"));
         }},
        {"tap elsewhere",
         [this] {
             tapObject(handCard(1));
             const json tray = find("HandTray");
             must({{"op", "click"}, {"x", tray["rect"][0].get<float>() + 8}, {"y", tray["rect"][1].get<float>() + 8}});
             EXPECT_FALSE(chosenShown());
             tapObject(find("S30"));
         }},
        {"cell without a chosen card", [this] { tapObject(find("S30")); }},
        {"enter without a chosen card",
         [this] {
             key("down");
             key("enter");
         }},
    };
    for (const Case& c : cases) {
        must({{"op", "load"}, {"scene", "match"}});
        const json before = match();
        c.act();
        const json after = match();
        EXPECT_EQ(after["onTableCard"], before["onTableCard"]) << c.name;
        EXPECT_EQ(after["cells"], before["cells"]) << c.name;
        EXPECT_EQ(after["hands"][0].size(), 4u) << c.name;
    }
}

TEST_F(DriverTap, NoSecondPlacementWhileTheFirstIsScored) {
    const json before = match();
    tapObject(handCard(0));
    tapObject(find("S30"));
    ASSERT_TRUE(placed(before, 30, 0));
    const json scoring = match();
    tapObject(handCard(0));
    EXPECT_FALSE(chosenShown()) << "no card is chosen while the placement is scored";
    tapObject(find("S31"));
    key("1");
    key("enter");
    EXPECT_EQ(match()["onTableCard"], scoring["onTableCard"]);
    EXPECT_EQ(match()["cells"][31]["cardIndex"], -1);
}

TEST_F(DriverTap, NothingIsPlacedByTapOrKeyOnTheComputersTurn) {
    key("1");
    ASSERT_TRUE(chosenShown());
    // The person lets the turn run out with a card chosen: the choice ends
    // with the turn.
    stepUntilTurn(1, 40);
    EXPECT_FALSE(chosenShown());

    // The computer thinks for a few seconds; everything a person does in
    // that time is refused.
    const json before = match();
    const json computerHand = must({{"op", "tree"}, {"path", "Hand1"}})["objects"];
    ASSERT_GT(computerHand.size(), 1u);
    tapObject(computerHand[1]);
    EXPECT_FALSE(chosenShown()) << "a card of the computer's hand is chosen";
    tapObject(find("S30"));
    key("2");
    EXPECT_FALSE(chosenShown()) << "a number key chooses a card on the computer's turn";
    key("down");
    key("enter");
    const json after = match();
    EXPECT_EQ(after["currentTurn"], 1);
    EXPECT_EQ(after["onTableCard"], before["onTableCard"]);
    EXPECT_EQ(after["cells"], before["cells"]);
    EXPECT_EQ(after["hands"], before["hands"]);

    // The computer's own move still goes through (it is not counted in
    // onTableCard, so the cells tell).
    stepUntilTurn(0, 15);
    const auto filled = [](const json& m) {
        int n = 0;
        for (const json& cell : m["cells"]) n += cell["cardIndex"].get<int>() != -1;
        return n;
    };
    EXPECT_EQ(filled(match()), filled(before) + 1);
}

TEST_F(DriverTap, KeysChooseACardMoveTheCursorAndPlace) {
    const json before = match();
    key("2");
    EXPECT_TRUE(chosenShown());
    key("right"); // the first arrow shows the cursor on the centre cell
    EXPECT_TRUE(find("CellCursor")["visible"].get<bool>());
    EXPECT_EQ(find("CellCursor")["pos"], find("S24")["pos"]);
    key("right");
    key("down");
    key("left");
    key("left");
    key("up");
    key("up");    // 24 -> 25 -> 32 -> 31 -> 30 -> 23 -> 16
    key("right"); // 17, occupied: refused
    key("enter");
    EXPECT_EQ(match()["onTableCard"], before["onTableCard"]);
    EXPECT_FALSE(chosenShown()) << "a refused placement ends the choice";
    for (int i = 0; i < 8; ++i) key("left"); // stops at the edge: 14
    key("2");
    key("enter");
    EXPECT_TRUE(placed(before, 14, 1));
}

TEST_F(DriverTap, KeyOpRefusesAnUnknownKey) {
    const json answer = send({{"op", "key"}, {"key", "f13"}});
    EXPECT_EQ(answer["ok"], false);
}

// The Normal search's placement for seat 0 in the position the driver reports,
// with the hint's own generator for the case where nothing scores.
Zandri::rules::Move normalSearchFor(const json& m) {
    using namespace Zandri::rules;
    Board board;
    for (int i = 0; i < kCells; ++i) {
        const json& c = m["cells"][static_cast<std::size_t>(i)];
        if (!c["value"].is_null())
            board.at(i) = makeCard(c["value"].get<int>(), static_cast<Suit>(c["suit"].get<int>()));
    }
    Hand hand;
    for (const json& c : m["hands"][0])
        hand.push(makeCard(c["value"].get<int>(), static_cast<Suit>(c["suit"].get<int>())));
    Rng own(0);
    return *searchNormal(board, hand, false, own);
}

TEST_F(DriverTap, HintOutlinesTheNormalSearchsPlacementAndDrawsNothing) {
    // A few deals, so that both a scoring hint and a fallback one are likely seen.
    for (int deal = 0; deal < 4; ++deal) {
        if (deal > 0) must({{"op", "load"}, {"scene", "match"}});
        const json m = match();
        const Zandri::rules::Move expected = normalSearchFor(m);
        ASSERT_TRUE(find("Action_Hint")["visible"].get<bool>()) << "offered on the person's turn";
        engine::Random before = host_->engine().random();
        must({{"op", "click"}, {"path", "Action_Hint"}});
        EXPECT_EQ(host_->engine().random().next(), before.next()) << "the hint drew from the match's generator";
        EXPECT_EQ(find("HintCardOutline")["pos"], handCard(expected.handIndex)["pos"]) << deal;
        EXPECT_EQ(find("HintCellOutline")["pos"], find("S" + std::to_string(expected.cell))["pos"]) << deal;
        EXPECT_EQ(match()["onTableCard"], m["onTableCard"]) << "a hint places nothing";
        must({{"op", "click"}, {"path", "Action_Hint"}});
        EXPECT_EQ(match()["hintsUsed"], 2) << "every hint of the match is counted";
    }
    // Playing the hinted card takes the hint away, and the control with it
    // while the computer plays.
    tapObject(handCard(normalSearchFor(match()).handIndex));
    tapObject(find("S" + std::to_string(normalSearchFor(match()).cell)));
    must({{"op", "frames"}, {"count", 1}});
    EXPECT_FALSE(find("HintCardOutline")["visible"].get<bool>());
    EXPECT_FALSE(find("Action_Hint")["visible"].get<bool>());
}

struct HintCase {
    const char* name;
    int seats;
    bool computer;
    std::optional<int> stored; // "HintInMultiSeat"; none: never set
    bool offered;
};

// Against the computer the hint is always offered; between people only while
// the stored choice allows it.
TEST_F(DriverTap, TheHintBetweenPeopleFollowsTheStoredChoice) {
    const HintCase cases[] = {
        {"computer, switched off", 2, true, 0, true},      {"two people, never set", 2, false, std::nullopt, true},
        {"three people, switched on", 3, false, 1, true},  {"two people, switched off", 2, false, 0, false},
        {"four people, switched off", 4, false, 0, false},
    };
    const std::string key(CardOptionsPanel::HintInMultiSeatKey);
    for (const HintCase& c : cases) {
        if (c.stored) host_->engine().prefs().setInt(key, *c.stored);
        else host_->engine().prefs().deleteKey(key);
        must({{"op", "options"}, {"NoOfPlayers", c.seats}, {"ISAION", c.computer}});
        must({{"op", "load"}, {"scene", "match"}});
        EXPECT_EQ(find("Action_Hint")["visible"], c.offered) << c.name;
        // The handler itself refuses too, whatever calls it.
        ASSERT_TRUE(Zandri::TapPlacement::Instance) << c.name;
        Zandri::TapPlacement::Instance->Action_Hint();
        must({{"op", "frames"}, {"count", 1}});
        EXPECT_EQ(find("HintCardOutline")["visible"], c.offered) << c.name;
        EXPECT_EQ(match()["hintsUsed"], c.offered ? 1 : 0) << c.name;
    }
}

TEST_F(DriverTap, SwitchingGroupHintsOffInTheMatchTakesTheHintAway) {
    must({{"op", "options"}, {"NoOfPlayers", 2}, {"ISAION", false}});
    must({{"op", "load"}, {"scene", "match"}});
    must({{"op", "click"}, {"path", "Action_Hint"}});
    ASSERT_TRUE(find("HintCardOutline")["visible"].get<bool>());
    must({{"op", "click"}, {"path", "Action_Settings_Open"}});
    step(1);
    must({{"op", "click"}, {"path", "TglHintInMultiSeat"}});
    must({{"op", "click"}, {"path", "Action_Settings_Close"}});
    step(0.5);
    EXPECT_EQ(must({{"op", "prefs"}})["plain"][std::string(CardOptionsPanel::HintInMultiSeatKey)], 0);
    EXPECT_FALSE(find("Action_Hint")["visible"].get<bool>());
    EXPECT_FALSE(find("HintCardOutline")["visible"].get<bool>()) << "the shown hint stays after the switch went off";
}

} // namespace
} // namespace drivertest
