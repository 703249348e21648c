// The match scene's designer data: the names tools rely on, the board's
// geometry, the deck, the start state and the shared objects' duplicate rule.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/shell/KVOHud.h"
#include "game/shell/SoundManager.h"
#include "match_fixture.h"
#include "scenes/CardDeck.h"
#include "scenes/MatchLayout.h"

namespace scenetest {
namespace {

namespace layout = scenes::match_layout;

// Each name maps to all the objects that bear it, hidden ones included, so a duplicate shows up as
// a list longer than one. The pointers are borrowed from the scene, so the map has to be built
// again after a reload.
std::map<std::string, std::vector<engine::SceneObject*>> objectsByName(engine::Engine& engine) {
    std::map<std::string, std::vector<engine::SceneObject*>> out;
    engine.forEachObject([&](engine::SceneObject& o) { out[o.name()].push_back(&o); });
    return out;
}

// Half a unit of slack on each side absorbs rounding, so a graphic lying exactly along the screen
// edge passes.
bool insideScreen(const engine::Rect& r) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= layout::kScreen.x + 0.5f &&
           r.y + r.height <= layout::kScreen.y + 0.5f;
}

// Tools look objects up by bare name, so each field's object must exist, bear the field's name and
// be the only one that does. Four seats are used so that each seat's panel is in play.
TEST(MatchScene, EveryObjectAFieldRefersToIsNamedAfterTheField) {
    MatchHarness h({.players = 4, .computer = false});
    Zandri::ZandriManager& m = h.match();
    const std::vector<std::pair<std::string, const engine::SceneObject*>> fields{
        {"DragPrefab", m.DragPrefab.get()},
        {"DragParent", m.DragParent.get()},
        {"DummyParent", m.DummyParent.get()},
        {"txtScoreAnimation", &m.txtScoreAnimation->gameObject()},
        {"txtTotalTurnScore", m.txtTotalTurnScore.get()},
        {"SettingsUI", m.SettingsUI.get()},
        {"TglSound", &m.TglSound->gameObject()},
        {"TglVibration", &m.TglVibration->gameObject()},
        {"RulesUI", m.RulesUI.get()},
        {"GameCompletUI", m.GameCompletUI.get()},
        {"Win2Player", m.Win2Player.get()},
        {"Win3Player", m.Win3Player.get()},
        {"Win4Player", m.Win4Player.get()},
        {"txtPlayerTurn", &m.txtPlayerTurn->gameObject()},
        {"NewProgress", &m.NewProgress->gameObject()},
        {"RewardAdUI", m.RewardAdUI.get()},
        {"RewardAdButton", m.RewardAdButton.get()},
        {"BoardParent", m.BoardParent.get()},
        {"ExitUI", m.ExitUI.get()},
        {"CurrentPlayerUI", &m.CurrentPlayerUI->gameObject()},
    };
    const auto byName = objectsByName(h.engine());
    for (const auto& [name, object] : fields) {
        // The two ASSERTs guard what follows them: the first the use of the pointer, the second
        // at(), which throws for a name that is not in the map.
        ASSERT_NE(object, nullptr) << name << " is not set";
        EXPECT_EQ(object->name(), name);
        ASSERT_TRUE(byName.count(name)) << name;
        EXPECT_EQ(byName.at(name).size(), 1u) << "a bare name must find the field's object: " << name;
    }
    ASSERT_EQ(m.PlayersDeck.size(), 4u);
    ASSERT_EQ(m.UIPlayer.size(), 4u);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(m.PlayersDeck[static_cast<std::size_t>(seat)]->name(), "Hand" + std::to_string(seat));
        EXPECT_NE(m.PlayersDeck[static_cast<std::size_t>(seat)]->getComponent<engine::HorizontalLayoutGroup>(),
                  nullptr);
        const Zandri::PlayerUI& panel = *m.UIPlayer[static_cast<std::size_t>(seat)];
        EXPECT_EQ(panel.gameObject().name(), "UIPlayer" + std::to_string(seat));
        // Names inside a panel repeat from seat to seat, so they are checked through the panel and
        // not for being unique in the scene. Only the panel's own name carries the seat number.
        EXPECT_EQ(panel.Parent->name(), "Parent");
        EXPECT_EQ(panel.txtPlayerName->gameObject().name(), "txtPlayerName");
        EXPECT_EQ(panel.txtPlayerScore->gameObject().name(), "txtPlayerScore");
        EXPECT_EQ(panel.ProfilePic->gameObject().name(), "ProfilePic");
        EXPECT_EQ(panel.TurnRing->gameObject().name(), "TurnRing");
        EXPECT_EQ(panel.PlayerColorRing->gameObject().name(), "PlayerColorRing");
    }
    for (auto* rows : {&m.WinPlayers2, &m.WinPlayers3, &m.WinPlayers4})
        for (const auto& row : *rows) {
            EXPECT_EQ(row->txtName->gameObject().name(), "txtName");
            EXPECT_EQ(row->txtScore->gameObject().name(), "txtScore");
            EXPECT_EQ(row->ProfilePic->gameObject().name(), "ProfilePic");
        }
    EXPECT_EQ(m.WinPlayers2.size(), 2u);
    EXPECT_EQ(m.WinPlayers3.size(), 3u);
    EXPECT_EQ(m.WinPlayers4.size(), 4u);
    // The shared objects and the controls named after their handlers.
    for (const char* name : {"SoundManager", "ADSButtons", "ADSSling", "ADSExtra", "BG", "KVOHud", "Hud", "HudMessage",
                             "Action_Settings_Open", "Action_Settings_Close", "Action_Rules_Open", "Action_Rules_Close",
                             "Action_Exit_Open", "Action_Exit_Yes", "Action_Exit_No", "Action_Restart",
                             "Action_MainMenu", "Show_Reward_Ad", "Action_Close_Video_Ad"})
        EXPECT_EQ(byName.count(name) ? byName.at(name).size() : 0u, 1u) << name;
}

// The cells are found by index, so the position in Slots, the name, SlotId and the place on the
// screen must all agree. A swap of two entries in Slots would send a drop to the wrong cell
// record.
TEST(MatchScene, CellsFormTheBoardAndNothingCoversThem) {
    MatchHarness h({});
    Zandri::ZandriManager& m = h.match();
    ASSERT_EQ(m.Slots.size(), 49u);
    ASSERT_EQ(m.DummyCards.size(), 49u);
    auto& events = h.engine().system<engine::EventSystem>();
    for (int i = 0; i < 49; ++i) {
        const Slot& cell = *m.Slots[static_cast<std::size_t>(i)];
        const engine::SceneObject& o = cell.gameObject();
        EXPECT_EQ(o.name(), "S" + std::to_string(i));
        EXPECT_EQ(o.tag(), "Droper");
        EXPECT_EQ(o.parent(), m.BoardParent.get()) << "cells are the board's direct children";
        EXPECT_EQ(cell.SlotId, i);
        ASSERT_NE(o.getComponent<engine::Image>(), nullptr);
        // The cell's image has to accept raycasts, or the pointer would pass through it and the
        // hit test below would not find the cell.
        EXPECT_TRUE(o.getComponent<engine::Image>()->raycastTarget);
        const engine::Rect r = o.getComponent<engine::RectTransform>()->screenRect();
        EXPECT_NEAR(r.center().x, layout::cellCentre(i).x, 0.01f);
        EXPECT_NEAR(r.center().y, layout::cellCentre(i).y, 0.01f);
        // A drop at the cell's centre reaches the cell, start cards included.
        EXPECT_EQ(events.topmostHit(layout::cellCentre(i)), &o) << "cell " << i;
        // The overlay image of the cell lies exactly over it and never catches the pointer.
        const engine::Image& dummy = *m.DummyCards[static_cast<std::size_t>(i)];
        EXPECT_EQ(dummy.gameObject().name(), "DummyCards" + std::to_string(i));
        EXPECT_EQ(dummy.rectTransform().screenRect(), r);
        EXPECT_FALSE(dummy.raycastTarget);
    }
    // Neighbouring cells do not touch, so a drop is never ambiguous.
    const engine::Rect a = m.Slots[0]->gameObject().getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect b = m.Slots[1]->gameObject().getComponent<engine::RectTransform>()->screenRect();
    // Cell 7 is the one directly under cell 0, because a row has seven cells. The y axis points
    // up, so the lower cell's top edge must stay below the upper cell's y.
    const engine::Rect below = m.Slots[7]->gameObject().getComponent<engine::RectTransform>()->screenRect();
    EXPECT_LT(a.x + a.width, b.x);
    EXPECT_LT(below.y + below.height, a.y);
}

TEST(MatchScene, DeckIsNumberedSuitBySuitWithNamedFaces) {
    engine::Engine engine;
    const auto deck = scenes::makeDeck(engine);
    ASSERT_EQ(deck.size(), 52u);
    for (int i = 0; i < 52; ++i) {
        const Zandri::Cards& card = *deck[static_cast<std::size_t>(i)];
        EXPECT_EQ(card.cardindex, i);
        // Thirteen cards make a suit and suits count from 1. Card 37 gives 37 / 13 + 1 = 3, which
        // is Diamond, and 37 % 13 = 11, the twelfth rank, which is the king; the list of names
        // below expects the same.
        EXPECT_EQ(static_cast<int>(card.cardtype), i / 13 + 1);
        EXPECT_EQ(card.cardvalue, scenes::kRankValues[static_cast<std::size_t>(i % 13)]);
        ASSERT_TRUE(card.image);
        EXPECT_EQ(card.image->name, scenes::cardSpriteName(card.cardvalue, card.cardtype));
    }
    const std::vector<std::pair<int, std::string>> names{
        {0, "card_2_Spades"}, {8, "card_10_Spades"},  {9, "card_J_Spades"}, {12, "card_A_Spades"},
        {13, "card_2_Heart"}, {37, "card_K_Diamond"}, {51, "card_A_Club"}};
    for (const auto& [index, name] : names) EXPECT_EQ(deck[static_cast<std::size_t>(index)]->image->name, name);
    // The values 1 and 14 are both refused, so the ace, which the loop above names without an
    // exception, is stored as neither. Suit 0 is refused because the suits start at 1.
    EXPECT_THROW(scenes::cardSpriteName(14, Zandri::CardType::Spades), std::invalid_argument);
    EXPECT_THROW(scenes::cardSpriteName(1, Zandri::CardType::Spades), std::invalid_argument);
    EXPECT_THROW(scenes::cardSpriteName(5, static_cast<Zandri::CardType>(0)), std::invalid_argument);
}

TEST(MatchScene, StartsWithTheSeatsInPlayAndEveryPanelHidden) {
    MatchHarness h({.players = 3, .computer = false});
    Zandri::ZandriManager& m = h.match();
    for (const engine::SceneObject* hidden :
         {m.GameCompletUI.get(), m.SettingsUI.get(), m.RulesUI.get(), m.ExitUI.get(), m.RewardAdUI.get(),
          m.RewardAdButton.get(), m.DummyParent.get(), m.txtTotalTurnScore.get(), m.DragPrefab.get()})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
    // All four seat panels exist whatever the number of players; an unused one is hidden by
    // switching off its Parent. With three players, seats 0 to 2 show and seat 3 does not.
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(m.UIPlayer[static_cast<std::size_t>(seat)]->Parent->activeSelf(), seat < 3) << seat;
    ASSERT_TRUE(KVOHud::Instance);
    EXPECT_FALSE(KVOHud::Instance->Hud->activeSelf()) << "the set-up hides the loading overlay";
    ASSERT_TRUE(SoundManager::Instance);
    // The music belongs to the shared sound object, so it should be running, and set to loop, as
    // soon as the match has started.
    EXPECT_TRUE(SoundManager::Instance->BG->isPlaying());
    EXPECT_EQ(SoundManager::Instance->BG->clip->name, "music");
    EXPECT_TRUE(SoundManager::Instance->BG->loop);
    // The four start cards form a square: cells 9 and 10 in the second row, with 16 and 17 right
    // under them. They leave 49 - 4 = 45 cells empty.
    for (int c : {9, 10, 16, 17}) EXPECT_NE(h.player().cell(c).CardIndex, -1) << c;
    EXPECT_EQ(h.player().emptyCells().size(), 45u);
    EXPECT_EQ(h.player().handCards(0).size(), 4u);
}

TEST(MatchScene, ThreeSeatPanelsAreCentredSideBySide) {
    MatchHarness h({.players = 3, .computer = false});
    // A frame is run before the rectangles are read, so that the positions measured are those of a
    // laid-out screen.
    h.runner().frame();
    std::vector<float> centres;
    // The fourth panel is inactive with three players and is passed over, so the list holds the
    // seats in play, in seat order.
    for (const auto& panel : h.match().UIPlayer)
        if (panel->Parent->activeInHierarchy())
            centres.push_back(panel->Parent->getComponent<engine::RectTransform>()->screenRect().center().x);
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_NEAR(centres[1], layout::kScreen.x / 2, 0.01f) << "the middle seat in the middle of the row";
    // The difference is signed, so panels with the right spacing but in reverse order fail as
    // well.
    for (std::size_t i = 1; i < centres.size(); ++i)
        EXPECT_NEAR(centres[i] - centres[i - 1], layout::kSeatPanelPitch, 0.01f) << "in seat order";
}

// Four seats fill the screen the most. The draw list is used because it holds the graphics that
// are actually shown, which leaves hidden panels out of the check.
TEST(MatchScene, EverythingShownFitsOnTheScreenAndTheHandIsLaidOut) {
    MatchHarness h({.players = 4, .computer = false});
    h.runner().frame();
    for (const engine::UiDrawItem& item : engine::collectDrawList(h.engine())) {
        const engine::Rect r = item.graphic->rectTransform().screenRect();
        EXPECT_TRUE(insideScreen(r)) << item.graphic->gameObject().path() << " at " << r.x << "," << r.y << " "
                                     << r.width << "x" << r.height;
        // The cast gives null for graphics that are not text, so the smallest allowed font size of
        // 20 applies to text alone.
        if (auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
            EXPECT_GE(text->fontSize, 20);
        }
    }
    // The current hand's cards sit side by side in the tray, none overlapping.
    const auto hand = h.player().handCards(0);
    ASSERT_EQ(hand.size(), 4u);
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const engine::Rect r = hand[i]->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_EQ(r.width, layout::kCardSize.x);
        EXPECT_NEAR(r.center().y, layout::kHandCentre.y, 0.01f);
        if (i > 0) {
            const engine::Rect prev = hand[i - 1]->getComponent<engine::RectTransform>()->screenRect();
            // The gap is measured from the right edge of one card to the left edge of the next,
            // which also requires handCards to list the cards from left to right.
            EXPECT_NEAR(r.x - (prev.x + prev.width), layout::kHandSpacing, 0.01f);
        }
    }
}

// Loading the scene again brings its own sound manager and overlay, and the ones already there
// have to win. Equal addresses show that the first objects survived; a count of one alone would
// also pass if they had been replaced.
TEST(MatchScene, ARestartKeepsOneSoundManagerAndOneOverlay) {
    MatchHarness h({});
    const SoundManager* sound = SoundManager::Instance.get();
    const KVOHud* overlay = KVOHud::Instance.get();
    // The play count is taken before the reload, so that music started a second time shows up as a
    // higher number, even though it would sound the same to a check of isPlaying.
    const std::uint64_t musicStarts = sound->BG->playCount();
    h.runner().loadScene(scenes::kMatchSceneIndex);
    h.runner().frame();
    // The map is built only after the reload and a frame, so it describes the restarted scene and
    // holds no pointers from the one before.
    const auto byName = objectsByName(h.engine());
    EXPECT_EQ(byName.at("SoundManager").size(), 1u);
    EXPECT_EQ(byName.at("KVOHud").size(), 1u);
    EXPECT_EQ(SoundManager::Instance.get(), sound);
    EXPECT_EQ(KVOHud::Instance.get(), overlay);
    EXPECT_EQ(sound->BG->playCount(), musicStarts) << "the music must not start again";
    EXPECT_EQ(h.player().emptyCells().size(), 45u) << "the restarted match set itself up";
}

} // namespace
} // namespace scenetest
