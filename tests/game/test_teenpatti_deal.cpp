// The deck, the deal into the seats and what the seat panels show.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/random.h"
#include "engine/ui/ui.h"
#include "game/teenpatti/ListExtensions.h"
#include "teenpatti_fixture.h"

namespace teenpatti_test {
namespace {

// A table of `seats` seats (PlayerID 100 + index), each with a panel of three
// pictures and two texts, and the deck with one named picture per card.
struct DealTest : TableTest {
    // The picture each panel starts with. shownPictures() recognises it by pointer, as it carries
    // no name.
    engine::SpritePtr back = std::make_shared<engine::Sprite>();

    // Appends to the table's lists without clearing them, so a test that sets up twice must empty
    // them in between. Seats start unoccupied; a test that wants one dealt in sets PlayerStatus
    // itself.
    void setUp(int seats) {
        table.SetDeck();
        for (const auto& c : table.Deck) {
            auto picture = std::make_shared<engine::Sprite>();
            // The name is the card's index, which lets shownPictures() be compared with indices().
            picture->name = std::to_string(c->cardindex);
            table.UICards.push_back(picture);
        }
        for (int i = 0; i < seats; ++i) {
            auto p = std::make_shared<TeenPatti::Player>();
            p->PlayerID = 100 + i;
            table.UIPlayers.push_back(p);
            engine::SceneObject& panel = engine.createObject("UIview" + std::to_string(i));
            TeenPatti::UIVIEW view;
            for (int k = 0; k < 3; ++k) {
                auto& image = engine.createObject("VisibalCards", &panel).addComponent<engine::Image>();
                image.sprite = back;
                view.VisibalCards.emplace_back(&image);
            }
            view.WinStatus = &engine.createObject("WinStatus", &panel).addComponent<engine::Text>();
            view.Userspec = &engine.createObject("Userspec", &panel).addComponent<engine::Text>();
            // A mark that a deal does not write: an unoccupied seat gets an empty text and a dealt
            // one its card indices, so "before" proves that the panel was not touched.
            view.WinStatus->text = "before";
            view.Userspec->text = "before";
            table.UIview.push_back(view);
        }
    }

    // Names of the seat's three pictures with single spaces between them, for example "12 25 51",
    // with "back" for one that still has its starting picture.
    std::string shownPictures(int seat) const {
        std::string out;
        for (const auto& image : table.UIview[static_cast<std::size_t>(seat)].VisibalCards)
            out += (out.empty() ? "" : " ") + (image->sprite == back ? std::string("back") : image->sprite->name);
        return out;
    }
    // The hand's card indices in their current order, as "12, 25, 51". This is the format the
    // panels use in WinStatus.
    static std::string indices(const TeenPatti::Player& p) {
        std::string out;
        for (const auto& c : p.Cards) out += (out.empty() ? "" : ", ") + std::to_string(c->cardindex);
        return out;
    }
};

TEST_F(DealTest, SetDeckAppendsTheSuitsInDeckOrderEachFromTwoToAce) {
    table.SetDeck();
    ASSERT_EQ(table.Deck.size(), 52u);
    const CardType suits[] = {CardType::Diamond, CardType::Heart, CardType::Spades, CardType::Club};
    const int ranks[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 35};
    // Thirteen cards to a suit: index 25 gives suit 25 / 13 = 1, hearts, and rank 25 % 13 = 12,
    // the ace with value 35.
    for (std::size_t i = 0; i < 52; ++i) {
        EXPECT_EQ(table.Deck[i]->cardindex, static_cast<int>(i));
        EXPECT_EQ(table.Deck[i]->cardtype, suits[i / 13]);
        EXPECT_EQ(table.Deck[i]->cardvalue, ranks[i % 13]);
    }
    // A second run appends a second deck numbered from 0 again.
    table.SetDeck();
    ASSERT_EQ(table.Deck.size(), 104u);
    EXPECT_EQ(table.Deck[52]->cardindex, 0);
    EXPECT_EQ(table.Deck[103]->cardindex, 51);
}

TEST_F(DealTest, UnoccupiedSeatsTakeNoDeckPositionsAndShowNothing) {
    setUp(4);
    table.UIPlayers[1]->PlayerStatus = true;
    table.UIPlayers[3]->PlayerStatus = true;
    table.UIPlayers[0]->Cards = hand("AS AH AD"); // left over from an earlier deal
    table.SuffleCards();

    // The three cards dealt from a deck position on, as a set of pointers, because evaluation may
    // reorder a hand while TempDeck keeps the order of the deal.
    const auto dealt = [&](std::size_t from) {
        return std::set<TeenPatti::CardsPtr>(table.TempDeck.begin() + static_cast<std::ptrdiff_t>(from),
                                             table.TempDeck.begin() + static_cast<std::ptrdiff_t>(from + 3));
    };
    const auto& one = *table.UIPlayers[1];
    const auto& three = *table.UIPlayers[3];
    // Seat 1 gets positions 0 to 2 and seat 3 positions 3 to 5. If unoccupied seats used up cards,
    // seat 3 would start at position 9.
    EXPECT_EQ(std::set<TeenPatti::CardsPtr>(one.Cards.begin(), one.Cards.end()), dealt(0));
    EXPECT_EQ(std::set<TeenPatti::CardsPtr>(three.Cards.begin(), three.Cards.end()), dealt(3));

    // Runs the showdown again on hands the deal has already evaluated. The comparison with the
    // panels holds only because a second evaluation leaves the card order as it was.
    const std::vector<int> winners = table.CheckCards(table.UIPlayers);
    for (int s : {1, 3}) {
        const auto& player = *table.UIPlayers[static_cast<std::size_t>(s)];
        const auto& view = table.UIview[static_cast<std::size_t>(s)];
        const bool won = std::find(winners.begin(), winners.end(), player.PlayerID) != winners.end();
        EXPECT_EQ(view.WinStatus->text, (won ? "Win, " : "") + indices(player)) << s;
        EXPECT_EQ(view.Userspec->text, TeenPatti::ToString(player.MySpec)) << s;
        // The pictures follow the evaluated order.
        std::string expected = indices(player);
        // Turns "12, 25, 51" into the "12 25 51" that shownPictures() gives.
        expected.erase(std::remove(expected.begin(), expected.end(), ','), expected.end());
        EXPECT_EQ(shownPictures(s), expected) << s;
    }
    for (int s : {0, 2}) {
        EXPECT_TRUE(table.UIPlayers[static_cast<std::size_t>(s)]->Cards.empty());
        EXPECT_EQ(table.UIview[static_cast<std::size_t>(s)].WinStatus->text, "");
        EXPECT_EQ(table.UIview[static_cast<std::size_t>(s)].Userspec->text, "");
        EXPECT_EQ(shownPictures(s), "back back back");
    }
}

TEST_F(DealTest, APackedSeatIsDealtAndShownButSitsOutTheShowdown) {
    setUp(3);
    for (auto& p : table.UIPlayers) p->PlayerStatus = true;
    table.UIPlayers[0]->Mode = PlayerMode::Pack;
    table.SuffleCards();
    const auto& packed = *table.UIPlayers[0];
    ASSERT_EQ(packed.Cards.size(), 3u);
    // Dealt order: the hand is not evaluated, so it is the deck's first three.
    EXPECT_TRUE(std::equal(packed.Cards.begin(), packed.Cards.end(), table.TempDeck.begin()));
    EXPECT_EQ(table.UIview[0].Userspec->text, "0");
    EXPECT_EQ(table.UIview[0].WinStatus->text, indices(packed));
    EXPECT_NE(shownPictures(0), "back back back");
    EXPECT_EQ(table.tempplay.end(), std::find(table.tempplay.begin(), table.tempplay.end(), table.UIPlayers[0]));
}

TEST_F(DealTest, TheDealCopiesTheDecksFirst52CardsAndLeavesTheDeckInOrder) {
    setUp(2);
    table.SetDeck(); // 52 more cards that no deal uses
    for (auto& p : table.UIPlayers) p->PlayerStatus = true;
    const auto deckBefore = table.Deck;
    table.SuffleCards();
    EXPECT_EQ(table.Deck, deckBefore);
    ASSERT_EQ(table.TempDeck.size(), 52u);
    // Reads just the first 52 entries of Deck and compares pointers: a card from the second deck
    // would fail even though its index also occurs in the first.
    EXPECT_TRUE(std::is_permutation(table.TempDeck.begin(), table.TempDeck.end(), table.Deck.begin()));
}

TEST_F(DealTest, ASetUpThatCannotCarryADealIsRefusedBeforeAnythingChanges) {
    const struct {
        const char* what;
        void (*spoil)(TeenPatti::CardsManage&);
    } cases[] = {
        {"short deck", [](TeenPatti::CardsManage& t) { t.Deck.resize(51); }},
        {"missing deck card", [](TeenPatti::CardsManage& t) { t.Deck[7] = nullptr; }},
        {"missing picture", [](TeenPatti::CardsManage& t) { t.UICards.pop_back(); }},
        {"fewer panels than seats", [](TeenPatti::CardsManage& t) { t.UIview.pop_back(); }},
        {"missing seat", [](TeenPatti::CardsManage& t) { t.UIPlayers[1] = nullptr; }},
        {"panel without its pictures", [](TeenPatti::CardsManage& t) { t.UIview[0].VisibalCards.pop_back(); }},
        {"more seats than the deck serves",
         [](TeenPatti::CardsManage& t) {
             // 2 + 16 = 18 seats need 54 cards, more than the 52 of a deal. Each new seat gets a
             // panel as well, so that the panel count is not what causes the refusal.
             for (int i = 0; i < 16; ++i) {
                 auto p = std::make_shared<TeenPatti::Player>();
                 p->PlayerStatus = true;
                 t.UIPlayers.push_back(p);
                 t.UIview.push_back(t.UIview[0]);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // setUp() appends, so the previous, spoiled case must go first. TempDeck is emptied so
        // that finding it empty later shows that no deal began.
        table.Deck.clear();
        table.UICards.clear();
        table.UIPlayers.clear();
        table.UIview.clear();
        table.TempDeck.clear();
        setUp(2);
        for (auto& p : table.UIPlayers) p->PlayerStatus = true;
        c.spoil(table);
        EXPECT_THROW(table.SuffleCards(), std::logic_error);
        EXPECT_TRUE(table.TempDeck.empty());
        EXPECT_EQ(table.UIview[0].WinStatus->text, "before");
    }
}

TEST_F(DealTest, ADealShufflesOnlyThePositionsItDealsDrawingOneNumberPerSixDealtCards) {
    setUp(4);
    for (int s : {0, 1, 3}) table.UIPlayers[static_cast<std::size_t>(s)]->PlayerStatus = true;
    // Both generators start from the same seed. They agree at the end only if the deal used up as
    // many numbers as are drawn by hand from the reference.
    engine.random().seed(99);
    engine::Random reference(99);
    table.SuffleCards();
    // Three seats of three cards: the draws of six cards, then of three, each
    // from one raw number (a redraw is a chance under 2^-29 and not this seed's).
    for (int i = 0; i < 2; ++i) (void)reference.next();
    EXPECT_EQ(engine.random().next(), reference.next());
}

TEST(TeenPattiShuffle, DrawsOneNumberPerEntryButTheLastFromTheSharedGenerator) {
    // Shuffle() is given only the list, so the engine whose generator it draws from must exist
    // first.
    engine::Engine engine;
    engine.random().seed(11);
    std::vector<int> list(52);
    for (int i = 0; i < 52; ++i) list[static_cast<std::size_t>(i)] = i;
    std::vector<int> expected = list;
    engine::Random reference(11);
    // Position i swaps with a position from i to 51. The last entry would have only itself to swap
    // with, so there are 51 draws.
    for (int i = 0; i + 1 < 52; ++i)
        std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(reference.range(i, 52))]);

    // Shuffled before the long list, so that a number drawn for it would shift the long list's
    // draws and break the comparison.
    std::vector<int> single{9};
    TeenPatti::ListExtensions::Shuffle(single); // draws nothing
    TeenPatti::ListExtensions::Shuffle(list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(engine.random().next(), reference.next());
}

} // namespace
} // namespace teenpatti_test
