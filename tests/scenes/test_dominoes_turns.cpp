// The dominoes table through its scene: the deal, the human's automatic pass,
// the computer's one-end search, laying by hand and the win.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "dominoes_fixture.h"

namespace dominoestest {
namespace {

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(DominoesTable, DealsSevenTilesToEachSeatAndOpensWithTheHuman) {
    std::set<std::string> faces;
    for (int seat = 0; seat < DominozManager::kSeats; ++seat) {
        ASSERT_EQ(hand(seat).size(), 7u) << seat;
        for (const auto& ref : hand(seat)) {
            const Dominoz& tile = *ref;
            faces.insert(tile.Orignal->name);
            EXPECT_EQ(tile.PlayerID, seat);
            EXPECT_EQ(tile.ISAI, seat != 0);
            EXPECT_EQ(tile.Orignal->name, std::to_string(tile.TopId) + "_" + std::to_string(tile.BottomId));
            const auto* image = tile.gameObject().getComponent<engine::Image>();
            EXPECT_EQ(image->sprite, seat == 0 ? tile.Orignal : manager().DummySprite) << seat;
            const float z = tile.gameObject().localEulerAngles().z;
            EXPECT_NEAR(z, seat == 1 || seat == 3 ? 180.0f : 0.0f, 0.01f) << seat;
        }
    }
    EXPECT_EQ(faces.size(), 28u);
    EXPECT_EQ(manager().Total, 168); // every pip of a double-six set
    for (int i = 0; i < scenes::kDominoesChainCells; ++i)
        EXPECT_EQ(board(i).gameObject().activeSelf(), i == DominozManager::kCentreCell) << i;

    const std::size_t mark = engine_->log().nextIndex();
    setHand(0, {{6, 1}, {2, 3}});
    openFirstTurn();
    const auto log = logSince(mark);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Game Start");
    EXPECT_EQ(manager().currentTurn(), 0);
    EXPECT_EQ(info(), "Your Turn");
}

// The centre takes any tile, yet the pass test compares with its scene-set
// number: a human without that number passes at once.
TEST_F(DominoesTable, HumanWithoutTheCentresNumberPassesAtOnce) {
    setHand(0, {{1, 2}, {3, 4}, {5, 5}});
    setComputerHands({{0, 3}});
    const std::size_t mark = engine_->log().nextIndex();
    openFirstTurn();
    const auto log = logSince(mark);
    EXPECT_TRUE(contains(log, "user Pass"));
    EXPECT_TRUE(contains(log, "Turn Of "));
    EXPECT_EQ(manager().currentTurn(), 1);
}

TEST_F(DominoesTable, TheCentreTakesATileWithoutItsNumber) {
    setHand(0, {{1, 2}, {6, 4}});
    setComputerHands({{0, 3}});
    openFirstTurn();
    Dominoz& tile = *hand(0)[0];
    layByHand(tile, DominozManager::kCentreCell);
    EXPECT_EQ(tile.gameObject().parent(), &board(DominozManager::kCentreCell).gameObject());
    EXPECT_TRUE(tile.ISFit);
    EXPECT_EQ(hand(0).size(), 1u);
    EXPECT_EQ(manager().Downindex, 16);
    EXPECT_EQ(manager().Upindex, 18);
    EXPECT_TRUE(board(16).gameObject().activeSelf());
    EXPECT_TRUE(board(18).gameObject().activeSelf());
    EXPECT_EQ(board(16).PickId, 1); // the top half's number goes to the low end
    EXPECT_EQ(board(18).PickId, 2);
    EXPECT_EQ(manager().currentTurn(), 1);
}

// The computer looks only at the end with the higher number (ties: the low
// end), takes the first tile there in hand order, and turns it into place.
TEST_F(DominoesTable, ComputerSearchesOneEndOnly) {
    struct Case {
        Face opener;                // laid by the human on the centre
        std::vector<Face> computer; // seat 1's hand
        std::string found;          // log line of the search, or "Pass"
        int cell;                   // where the tile lands (-1: none)
        float flip;                 // the tile's turn once settled
        int nextPickId;             // the number the next cell on that side requires
    };
    const Case cases[] = {
        // Ends 6 (low) and 5 (high): a tile fitting only the high end passes.
        {{6, 5}, {{5, 1}, {0, 3}}, "Pass", -1, 0, 0},
        {{6, 5}, {{5, 1}, {6, 2}}, "Find At Bottom", 16, 180, 2},
        {{6, 5}, {{2, 6}}, "Find At Bottom", 16, 0, 2},
        // A double fits through its top half.
        {{6, 5}, {{6, 6}}, "Find At Bottom", 16, 180, 6},
        // Ends 5 (low) and 6 (high): the high end.
        {{5, 6}, {{6, 2}}, "Find At Top", 18, 0, 2},
        {{5, 6}, {{2, 6}}, "Find At Top", 18, 180, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found + " " + std::to_string(c.computer.front().first));
        fresh();
        setHand(0, {c.opener, {0, 4}});
        setComputerHands(c.computer);
        openFirstTurn();
        const std::vector<Dominoz*> before = [&] {
            std::vector<Dominoz*> out;
            for (auto& r : hand(1)) out.push_back(r.get());
            return out;
        }();
        const std::size_t mark = engine_->log().nextIndex();
        layByHand(*hand(0)[0], DominozManager::kCentreCell);
        const auto log = logSince(mark);
        EXPECT_TRUE(contains(log, c.found));
        runner_->runFor(1.0f);
        if (c.cell < 0) {
            EXPECT_EQ(info(), "Player 1 Pass");
            EXPECT_EQ(hand(1).size(), c.computer.size());
            continue;
        }
        EXPECT_TRUE(contains(log, "Setting AI"));
        engine::SceneObject* laid = board(c.cell).item();
        ASSERT_NE(laid, nullptr);
        Dominoz& tile = *laid->getComponent<Dominoz>();
        EXPECT_NE(std::find(before.begin(), before.end(), &tile), before.end());
        EXPECT_TRUE(tile.ISFit);
        EXPECT_EQ(laid->getComponent<engine::Image>()->sprite, tile.Orignal); // face up
        EXPECT_NEAR(laid->localEulerAngles().z, c.flip, 0.01f);
        EXPECT_EQ(board(c.cell < 17 ? c.cell - 1 : c.cell + 1).PickId, c.nextPickId);
        EXPECT_EQ(hand(1).size(), c.computer.size() - 1);
    }
}

TEST_F(DominoesTable, EachComputerTurnTakesThreeSecondsThenTheNextSeatPlays) {
    setHand(0, {{6, 5}, {0, 4}});
    setComputerHands({{5, 1}});
    openFirstTurn();
    layByHand(*hand(0)[0], DominozManager::kCentreCell);
    EXPECT_EQ(manager().currentTurn(), 1);
    runner_->runFor(2.9f);
    EXPECT_EQ(manager().currentTurn(), 1);
    runner_->runFor(0.2f);
    EXPECT_EQ(manager().currentTurn(), 2);
    EXPECT_EQ(info(), "Player 2 Pass");
}

TEST_F(DominoesTable, HumanRefusedDropsPutTheTileBack) {
    setHand(0, {{6, 5}, {3, 4}, {1, 6}});
    setComputerHands({{0, 3}});
    openFirstTurn();
    Dominoz& computerTile = *hand(1)[0];
    const engine::Vec3 computerStart = computerTile.gameObject().position();
    layByHand(computerTile, DominozManager::kCentreCell); // not the human's: never dragged
    EXPECT_EQ(board(DominozManager::kCentreCell).item(), nullptr);
    EXPECT_NEAR(computerTile.gameObject().position().x, computerStart.x, 0.01f);

    layByHand(*hand(0)[0], DominozManager::kCentreCell);              // 6|5: ends 6 and 5
    runner_->runFor(3 * DominozManager::kComputerTurnSeconds + 0.5f); // the computers pass
    ASSERT_EQ(manager().currentTurn(), 0);
    Dominoz& misfit = *hand(0)[0]; // 3|4 fits neither end
    const engine::Vec3 start = misfit.gameObject().position();
    layByHand(misfit, 16);
    EXPECT_EQ(misfit.gameObject().parent(), manager().DominozParent[0].get());
    EXPECT_NEAR(misfit.gameObject().position().x, start.x, 0.01f);
    layByHand(*hand(0)[1], DominozManager::kCentreCell); // occupied
    EXPECT_EQ(hand(0).size(), 2u);
    EXPECT_EQ(manager().currentTurn(), 0);
}

TEST_F(DominoesTable, SeatZeroLayingItsLastTileWins) {
    setHand(0, {{6, 2}});
    setComputerHands({{0, 3}});
    openFirstTurn();
    layByHand(*hand(0)[0], DominozManager::kCentreCell);
    EXPECT_EQ(info(), "Player 0 Won");
    runner_->runFor(10.0f);
    EXPECT_EQ(info(), "Player 0 Won");
    EXPECT_EQ(manager().currentTurn(), 0);
}

} // namespace
} // namespace dominoestest
