// The end of a match and the in-match panels and offers on the real match
// scene, driven through the pointer: the result board, leaving or restarting,
// the settings switches, and the rewarded-ad card change with the simulated ad
// network.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/ui/ui.h"
#include "game/kvo/PlayerPrefsX.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/MyAdManager.h"
#include "game/shell/GameConstant.h"
#include "game/shell/ProcessState.h"
#include "game/shell/SoundManager.h"
#include "match_fixture.h"
#include "platform/control.h"

namespace scenetest {
namespace {

using engine::SceneObject;
using scenes::MatchPlayer;

// The first object visited with exactly this name wins, and later ones with the same name are
// ignored. A missing name throws instead of returning null, so a renamed control fails the test at
// the lookup.
SceneObject& named(engine::Engine& engine, const std::string& name) {
    SceneObject* found = nullptr;
    engine.forEachObject([&](SceneObject& o) {
        if (found == nullptr && o.name() == name) found = &o;
    });
    if (found == nullptr) throw std::logic_error("no object " + name);
    return *found;
}

// Clicks at the object's screen centre through the pointer instead of calling its handler. The
// control must therefore be visible and reachable there, which is why tests let a panel grow in
// before clicking on it.
void click(MatchHarness& h, const std::string& name) {
    h.runner().click(MatchPlayer::screenCentre(named(h.engine(), name)));
}

// Counts entries whose whole text equals the argument; an entry that merely contains it is not
// counted.
int logCount(engine::Engine& engine, const std::string& text) {
    const auto entries = engine.log().entries();
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) { return e.text == text; }));
}

// Every test starts like a new process for the process-wide switches.
struct FlowTest : ::testing::Test {
    // A base constructor runs before the members of a derived fixture are built, so in RewardTest
    // this reset comes before the harness loads its match and cannot disturb it.
    FlowTest() {
        Zandri::ResetProcessState();
        platform::configure({});
    }
    // Runs after the harness is gone, whether that was a local of the test body or a member of a
    // derived fixture, so no live match sees the switches change.
    ~FlowTest() override { Zandri::ResetProcessState(); }
};

// ---- end of the match ----------------------------------------------------------

using MatchEnd = FlowTest;

TEST_F(MatchEnd, RanksTheSeatsInPlayRecordsTheMatchAndRestartsTheSameMode) {
    MatchHarness h({.players = 3, .computer = false, .combo = true, .seed = 7});
    MatchPlayer::Options options;
    options.waitFrameSeconds = 0.1f;
    const scenes::MatchResult result = h.player().playWholeMatch(options);
    ASSERT_TRUE(result.finished);
    Zandri::ZandriManager& m = h.match();
    h.runner().runFor(0.7f); // the result board has grown in

    EXPECT_TRUE(m.Win3Player->activeSelf());
    EXPECT_FALSE(m.Win2Player->activeSelf());
    EXPECT_FALSE(m.Win4Player->activeSelf());
    // Best first; equal scores in seat order; the fourth seat never appears.
    std::vector<std::pair<int, int>> expected; // (score, seat)
    for (int seat = 0; seat < 3; ++seat) expected.emplace_back(result.scores[static_cast<std::size_t>(seat)], seat);
    // The comparison looks at the score alone and relies on the stable sort for ties. Scores 120,
    // 300, 120 become (300, 1), (120, 0), (120, 2), so the rows must read Player 2, Player 1,
    // Player 3. A plain sort could swap the two tied seats.
    std::stable_sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.first > b.first; });
    for (std::size_t row = 0; row < 3; ++row) {
        const Zandri::WinScreenPlayer& shown = *m.WinPlayers3[row];
        EXPECT_TRUE(shown.Parent->activeSelf());
        EXPECT_EQ(shown.txtName->text, "Player " + std::to_string(expected[row].second + 1)) << "row " << row;
        EXPECT_EQ(shown.txtScore->text, std::to_string(expected[row].first)) << "row " << row;
    }
    EXPECT_EQ(m.UIPlayer[3]->txtPlayerName->text, "Player 4") << "the seat not in play is sorted last";
    EXPECT_FALSE(m.UIPlayer[3]->Parent->activeSelf());

    const auto events = platform::recordedAnalyticsEvents();
    ASSERT_FALSE(events.empty());
    // The finish record must be the last event of the match, not just one among them. The
    // reference points into the local copy of the events, which has to stay alive for the checks
    // below.
    const platform::AnalyticsRecord& finish = events.back();
    EXPECT_EQ(finish.name, "Game_Finish");
    // Stops the test on a wrong size, because the checks below index the parameters directly and
    // depend on their order.
    ASSERT_EQ(finish.params.size(), 3u);
    EXPECT_EQ(finish.params[0], (std::pair<std::string, std::string>{"Game_Type", "Multiplayer"}));
    EXPECT_EQ(finish.params[1], (std::pair<std::string, std::string>{"No_Of_Player", "3"}));
    EXPECT_EQ(finish.params[2].first, "Game_Duration");
    // The duration is sent as text; std::stod throws if it does not start with a number, so the
    // format is checked along with the sign.
    EXPECT_GE(std::stod(finish.params[2].second), 0.0) << "elapsed minutes";
    // Exactly one entry shows that the end of the match was handled once, not again on later
    // frames while the board grew in.
    EXPECT_EQ(logCount(h.engine(), "Game Finish"), 1);

    click(h, "Action_Restart");
    // The new scene is looked up only after this frame, which gives the requested load time to
    // take effect.
    h.runner().frame();
    ASSERT_TRUE(h.player().hasMatch());
    Zandri::ZandriManager& again = h.match();
    // From here on the old manager is used only for its address; its members must not be read once
    // another match has replaced it.
    EXPECT_NE(&again, &m);
    EXPECT_EQ(again.NoOfPlayers, 3);
    // The mode lives in statics of TitleScreen, which outlast the scene, so a restart has to leave
    // them as the first match had them.
    EXPECT_FALSE(TitleScreen::ISAION);
    EXPECT_TRUE(TitleScreen::ISComboModeOn);
    EXPECT_FALSE(again.GameCompletUI->activeSelf());
    // A fresh board has 49 cells with 4 start cards on them, which leaves 45 empty.
    EXPECT_EQ(h.player().emptyCells().size(), 45u);
}

struct LeaveCase {
    const char* title;
    // Control names clicked in order, so a way out that needs several clicks fits the same test.
    std::vector<const char*> clicks;
    int scene; // build index loaded afterwards
};
// GoogleTest finds this overload through the namespace of the type and prints the title in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.title; }

class MatchLeave : public FlowTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MatchLeave, LoadsItsSceneAndSilencesTheTurnTimer) {
    const LeaveCase& c = GetParam();
    MatchHarness h({.players = 2, .computer = true, .combo = true});
    // The timer sound is started by hand and confirmed as playing, so the silence expected later
    // cannot come from a sound that never started.
    SoundManager::Instance->TimerSoundOn();
    ASSERT_TRUE(SoundManager::Instance->ADSExtra->isPlaying());
    const Zandri::ZandriManager* before = &h.match();
    // Jumps straight to the result board without playing the match, since only the ways out of it
    // matter here.
    h.match().ShowWinnerScreen();
    h.runner().runFor(0.7f);
    for (const char* control : c.clicks) click(h, control);
    // Checked before the next frame is run, so the sound has to be off by the time the clicks are
    // handled and may not linger until that frame.
    EXPECT_FALSE(SoundManager::Instance->ADSExtra->isPlaying());
    h.runner().frame();
    EXPECT_EQ(h.engine().activeSceneIndex(), c.scene);
    if (c.scene == scenes::kMatchSceneIndex) {
        ASSERT_TRUE(h.player().hasMatch());
        EXPECT_NE(&h.match(), before);
        EXPECT_FALSE(h.match().GameCompletUI->activeSelf()) << "a fresh match";
    }
    // The player count is static and must survive both ways out, so that it still holds 2 after
    // the title or a new match has loaded.
    EXPECT_EQ(TitleScreen::NoOfPlayers, 2);
}

// The titles become part of the test names, so each must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, MatchLeave,
                         ::testing::Values(LeaveCase{"restart", {"Action_Restart"}, 1},
                                           LeaveCase{"main_menu", {"Action_MainMenu"}, 0}),
                         [](const auto& param) { return std::string(param.param.title); });

TEST_F(MatchEnd, TheExitQuestionLeadsToTheTitleOrBackToTheMatch) {
    MatchHarness h({});
    click(h, "Action_Exit_Open");
    ASSERT_TRUE(h.match().ExitUI->activeSelf());
    h.runner().runFor(0.7f); // the panel has grown in
    click(h, "Action_Exit_No");
    EXPECT_FALSE(h.match().ExitUI->activeSelf());
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f) << "panels never pause the match";
    click(h, "Action_Exit_Open");
    h.runner().runFor(0.7f);
    click(h, "Action_Exit_Yes");
    h.runner().frame();
    EXPECT_EQ(h.engine().activeSceneIndex(), 0) << "leaving the match never quits the app";
}

// ---- settings ---------------------------------------------------------------------

struct SettingsCase {
    const char* title;
    bool vibration; // stored
    bool sound;     // stored
    // Sets the switches apart from the stored values, so the test can tell a panel that reads the
    // settings on opening from one that shows its old state.
    bool leftOn;    // both switches as the player last left them
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.title; }

class MatchSettings : public FlowTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(MatchSettings, SwitchesShowTheStoredSettingsAndStoreTheirChanges) {
    const SettingsCase& c = GetParam();
    MatchHarness h({});
    Zandri::ZandriManager& m = h.match();
    GameConstant::VIBRATION(c.vibration);
    SoundManager::SetSoundStateMusic(c.sound);
    // Moves the switches without running their change handlers; a notifying setter could overwrite
    // the stored values prepared just above.
    m.TglSound->setIsOnWithoutNotify(c.leftOn);
    m.TglVibration->setIsOnWithoutNotify(c.leftOn);

    click(h, "Action_Settings_Open");
    EXPECT_EQ(m.TglVibration->isOn(), c.vibration);
    EXPECT_EQ(m.TglSound->isOn(), c.sound);
    // Opening has just moved at least one switch from leftOn to its stored value. If that counted
    // as a change by the player, the setting could be altered here.
    EXPECT_EQ(GameConstant::VIBRATION(), c.vibration) << "opening stores nothing";
    EXPECT_EQ(SoundManager::SoundStateMusic, c.sound);

    h.runner().runFor(0.7f);
    click(h, "TglVibration");
    EXPECT_EQ(GameConstant::VIBRATION(), !c.vibration);
    click(h, "TglSound");
    EXPECT_EQ(SoundManager::SoundStateMusic, !c.sound);
    // The default of -1 tells a missing key from a stored 0. The click inverts the setting, so
    // sound that was on must now be stored as 0 and sound that was off as 1.
    EXPECT_EQ(h.engine().prefs().getInt("SoundStateMusic", -1), c.sound ? 0 : 1);
    click(h, "Action_Settings_Close");
    EXPECT_FALSE(m.SettingsUI->activeSelf());
    // The sound state is static and outlives this match, so it is put back to on instead of
    // staying as the last click left it.
    SoundManager::SetSoundStateMusic(true);
}

// In each case at least one switch starts opposite to its stored value. In the mixed case only the
// sound switch does, which also shows that the two settings are not mixed up.
INSTANTIATE_TEST_SUITE_P(Stored, MatchSettings,
                         ::testing::Values(SettingsCase{"all_on_left_off", true, true, false},
                                           SettingsCase{"all_off_left_on", false, false, true},
                                           SettingsCase{"mixed", true, false, true}),
                         [](const auto& param) { return std::string(param.param.title); });

// ---- rewarded-ad card change -----------------------------------------------------

// A single-player match whose first turn finds a rewarded ad loaded: the ads
// are started and consented to on a first load of the match, which is then
// loaded again. The banner stays off: its strip at the bottom of the screen
// would cover the hand tray and the offer button.
struct RewardTest : FlowTest {
    MatchHarness h{{.players = 2, .computer = true, .combo = true, .seed = 3}};

    RewardTest() {
        ADMOBCONSTANT::IsShowBanner = false;
        MyAdManager::Instance().Init();
        // The condition does the answering itself: it is tried again until it returns true or 5
        // seconds have run. EXPECT is used because the ASSERT macros return from the function,
        // which a constructor does not allow.
        EXPECT_TRUE(h.runner().runUntil([] { return platform::adsAnswerConsent(true); }, 5.0f));
        EXPECT_TRUE(h.runner().runUntil([] { return platform::adsStatus().rewarded == "loaded"; }, 5.0f));
        h.runner().loadScene(scenes::kMatchSceneIndex);
    }

    // Looks the manager up on every call, because the constructor loads the match twice and a
    // reference kept from the first load would be out of date.
    Zandri::ZandriManager& m() { return h.match(); }
    std::size_t handSize(int seat) { return h.player().handCards(seat).size(); }
};

struct OfferCase {
    const char* title;
    int tableCards; // OnTableCard when seat 0's turn opens
    bool computerTurn;
    bool shown;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.title; }

class RewardOffer : public RewardTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RewardOffer, IsShownOnlyOnTheHumanTurnWhileAnAdIsReadyAndTheBoardHasRoom) {
    const OfferCase& c = GetParam();
    ASSERT_EQ(m().CurrentTurn, 0);
    EXPECT_TRUE(m().RewardAdButton->activeSelf()) << "the first turn with an ad ready offers it";
    // Only the counter is changed and no cards are laid, so the offer has to be decided by this
    // number and not by the cells.
    m().OnTableCard = c.tableCards;
    m().ChangeTurn(); // the computer's turn
    // With two seats, the second change brings the turn back to seat 0, so the button is judged at
    // the opening of a new human turn.
    if (!c.computerTurn) m().ChangeTurn();
    EXPECT_EQ(m().RewardAdButton->activeSelf(), c.shown);
    if (c.computerTurn) {
        // Called directly because the hidden button cannot be clicked; the handler itself has to
        // refuse when it is the computer's turn.
        m().Action_Open_Video_Ad();
        EXPECT_FALSE(m().RewardAdUI->activeSelf()) << "the offer is the human player's";
        EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    }
}

// 45 and 46 are the two sides of the limit: 45 cards leave 4 of the 49 cells free and the offer
// appears, 46 leave 3 and it does not. The computer case uses 10 cards, so only the seat can hide
// the button.
INSTANTIATE_TEST_SUITE_P(Turns, RewardOffer,
                         ::testing::Values(OfferCase{"human_45_cards", 45, false, true},
                                           OfferCase{"human_46_cards", 46, false, false},
                                           OfferCase{"computer_turn", 10, true, false}),
                         [](const auto& param) { return std::string(param.param.title); });

TEST_F(RewardTest, WithoutARewardedAdTheButtonKeepsItsVisibility) {
    ASSERT_TRUE(m().RewardAdButton->activeSelf());
    // With an ad loaded, the change to the computer's turn hides the button. Without one, the same
    // change must leave it as it was, here visible.
    MyAdManager::Instance().DestroyAdReward();
    m().ChangeTurn();
    EXPECT_EQ(m().CurrentTurn, 1);
    EXPECT_TRUE(m().RewardAdButton->activeSelf()) << "nothing to ask, so nothing changes";
    m().Action_Open_Video_Ad();
    EXPECT_FALSE(m().RewardAdUI->activeSelf()) << "still only on the human player's turn";
}

TEST_F(RewardTest, ClosingTheOfferResumesTheTimerWhereItStoppedWithoutCards) {
    h.runner().runFor(2.0f);
    click(h, "RewardAdButton");
    ASSERT_TRUE(m().RewardAdUI->activeSelf());
    EXPECT_FALSE(m().RewardAdButton->activeSelf());
    EXPECT_EQ(h.engine().time().timeScale(), 0.0f);
    const float left = m().currentTime;
    // The runner goes on for 10 seconds while the time scale is 0, so a timer that ignored the
    // scale would count down and could even end the turn.
    h.runner().runFor(10.0f);
    EXPECT_EQ(m().currentTime, left) << "the turn timer is paused";
    EXPECT_EQ(m().CurrentTurn, 0);
    click(h, "Action_Close_Video_Ad");
    EXPECT_FALSE(m().RewardAdUI->activeSelf());
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_EQ(handSize(0), 4u);
    EXPECT_FALSE(m().RewardAdButton->activeSelf()) << "one offer per turn";
    // Slightly more than one second covers one step of the timer but not two, so the expected
    // value is exactly one less.
    h.runner().runFor(1.05f);
    EXPECT_EQ(m().currentTime, left - 1) << "the timer goes on from where it stopped";
}

TEST_F(RewardTest, WatchingWhenTheAdCannotBeShownClosesTheOffer) {
    click(h, "RewardAdButton");
    // The ad disappears after the offer has opened, so the failure is met by the watch button and
    // not by the check that shows the offer.
    MyAdManager::Instance().DestroyAdReward();
    click(h, "Show_Reward_Ad");
    EXPECT_FALSE(m().RewardAdUI->activeSelf());
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_EQ(handSize(0), 4u);
}

struct DealCase {
    const char* title;
    int deckLeft; // -1: the deck as it is
    std::size_t handAfter;
};
void PrintTo(const DealCase& c, std::ostream* os) { *os << c.title; }

class RewardDeal : public RewardTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(RewardDeal, ClosingTheWatchedAdDealsUpToTwoCards) {
    const DealCase& c = GetParam();
    click(h, "RewardAdButton");
    click(h, "Show_Reward_Ad");
    ASSERT_EQ(platform::adsStatus().rewarded, "showing");
    EXPECT_TRUE(m().RewardAdUI->activeSelf()) << "open while the ad plays";
    EXPECT_EQ(h.engine().time().timeScale(), 0.0f);
    // The pile is cut while the ad is showing, so the deal has to use what is left when the ad
    // closes, not a count taken when the offer opened.
    if (c.deckLeft >= 0) m().LocalDeckCard.resize(static_cast<std::size_t>(c.deckLeft));
    const std::size_t deck = m().LocalDeckCard.size();
    h.runner().frames(5);
    // The test closes the ad without calling adsEarn and still expects the cards, so the deal must
    // not depend on that call.
    ASSERT_TRUE(platform::adsClose());
    h.runner().frame();
    EXPECT_FALSE(m().RewardAdUI->activeSelf());
    EXPECT_FALSE(m().RewardAdButton->activeSelf());
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_EQ(handSize(0), c.handAfter);
    // The hand starts with 4 cards, so handAfter - 4 is the number dealt. A full deck loses 2, a
    // single card leaves 1 - 1 = 0, and an empty pile stays at 0 without an error.
    EXPECT_EQ(m().LocalDeckCard.size(), deck - (c.handAfter - 4));
    for (SceneObject* card : h.player().handCards(0)) {
        EXPECT_TRUE(card->getComponent<engine::Image>()->raycastTarget) << "every hand card can be dragged";
        EXPECT_TRUE(card->getComponent<engine::CanvasGroup>()->blocksRaycasts);
    }
}

INSTANTIATE_TEST_SUITE_P(Decks, RewardDeal,
                         ::testing::Values(DealCase{"full_deck", -1, 6}, DealCase{"one_left", 1, 5},
                                           DealCase{"empty", 0, 4}),
                         [](const auto& param) { return std::string(param.param.title); });

struct TrimCase {
    const char* title;
    int placed;   // hand index of the card placed in the reward turn (4, 5: a reward card)
    int returned; // hand index (in the six-card hand) of the card that goes back
};
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.title; }

class RewardTrim : public RewardTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(RewardTrim, TheNextTurnOfThatSeatTrimsTheHandBackToFour) {
    const TrimCase& c = GetParam();
    click(h, "RewardAdButton");
    click(h, "Show_Reward_Ad");
    platform::adsEarn();
    ASSERT_TRUE(platform::adsClose());
    h.runner().frame();
    // The six cards are kept by pointer before anything moves, so the indices of the case still
    // name the same cards after the hand has shrunk.
    const std::vector<SceneObject*> six = h.player().handCards(0);
    ASSERT_EQ(six.size(), 6u);

    const int cell = h.player().emptyCells().front();
    ASSERT_TRUE(h.player().dragCardToCell(*six[static_cast<std::size_t>(c.placed)], cell));
    ASSERT_TRUE(h.player().waitForTurnChangeFrom(0));
    // Six cards less the placed one are five; trimming waits until this seat's next turn opens.
    EXPECT_EQ(m().PlayersDeck[0]->childCount(), 5u) << "the surplus stays through the computer's turn";
    ASSERT_TRUE(h.player().waitForTurnChange(60.0f));
    ASSERT_EQ(m().CurrentTurn, 0);

    const std::vector<SceneObject*> hand = h.player().handCards(0);
    EXPECT_EQ(hand.size(), 4u);
    SceneObject* back = six[static_cast<std::size_t>(c.returned)];
    EXPECT_EQ(back->parent(), m().DragParent.get());
    // The returned card must be the last entry of the pile, not merely somewhere in it.
    EXPECT_EQ(m().LocalDeckCard.back().get(), back->getComponent<DraggingCard>());
    for (std::size_t i = 0; i < six.size(); ++i) {
        if (static_cast<int>(i) == c.placed || static_cast<int>(i) == c.returned) continue;
        EXPECT_EQ(six[i]->parent(), m().PlayersDeck[0].get()) << "card " << i << " is kept";
    }
    // One entry each shows that the trim ran for a single turn and was not repeated.
    EXPECT_EQ(logCount(h.engine(), "After Ads"), 1);
    EXPECT_EQ(logCount(h.engine(), "Remove_Cards_After_Reward_AD"), 1);
}

// The last reward card still in hand goes back. Placing 1 leaves 0, 2, 3, 4, 5 and returns 5;
// placing 4 also returns 5; placing 5 leaves 4 as the last one, so 4 returns and the original four
// stay.
INSTANTIATE_TEST_SUITE_P(Placements, RewardTrim,
                         ::testing::Values(TrimCase{"first_four_card", 1, 5}, TrimCase{"first_reward_card", 4, 5},
                                           TrimCase{"second_reward_card", 5, 4}),
                         [](const auto& param) { return std::string(param.param.title); });

} // namespace
} // namespace scenetest
