// The match player does for itself what a person holding the device does
// before a turn: it closes a full-screen ad over the game and taps the
// hand-over cover, so whole matches play through both.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "game/match/ZandriManager.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/MyAdManager.h"
#include "game/shell/CardOptionsPanel.h"
#include "game/shell/ProcessState.h"
#include "game/shell/TitleScreen.h"
#include "platform/control.h"
#include "scenes/MatchPlayer.h"
#include "scenes/MatchScene.h"
#include "scenes/SceneCatalog.h"

namespace {

// The match options and ad switches are process-wide: set for one engine,
// put back after.
class PlayerHarness {
public:
    // Process state is reset first and the scene is loaded last, so the seat, combo and cover
    // options are already in place when the match sets itself up. One seed feeds both the engine
    // and the player.
    PlayerHarness(int players, bool computer, bool coverHands, std::uint64_t seed)
        : engine_(engine::EngineOptions{{720, 1280}, seed}), runner_(engine_), player_(engine_, runner_, seed) {
        Zandri::ResetProcessState();
        ADMOBCONSTANT::IsShowBanner = false; // its strip would sit over the hand tray
        platform::PlatformOptions platformOptions;
        platformOptions.remoteConfigSource = "none";
        platform::configure(platformOptions);
        TitleScreen::NoOfPlayers = players;
        TitleScreen::ISAION = computer;
        TitleScreen::ISComboModeOn = false;
        engine_.prefs().setInt(std::string(CardOptionsPanel::PrivateHandOverKey), coverHands ? 1 : 0);
        scenes::registerGameScenes(engine_);
        runner_.loadScene(scenes::kMatchSceneIndex);
    }
    ~PlayerHarness() {
        // This body runs before the members are destroyed, so the engine still exists while the
        // shared state is reset. Default platform options then replace the config source chosen in
        // the constructor.
        Zandri::ResetProcessState();
        platform::configure({});
    }
    // Destruction resets process-wide state, so a copy going out of scope would clear the options
    // under a harness still in use.
    PlayerHarness(const PlayerHarness&) = delete;
    PlayerHarness& operator=(const PlayerHarness&) = delete;

    engine::HeadlessRunner& runner() { return runner_; }
    scenes::MatchPlayer& player() { return player_; }
    Zandri::ZandriManager& match() { return player_.manager(); }

private:
    // The declaration order matters: the runner is built from the engine, and the player from
    // both, so each must come after what it refers to.
    engine::Engine engine_;
    engine::HeadlessRunner runner_;
    scenes::MatchPlayer player_;
};

TEST(MatchPlayer, PlaysAWholeMatchBetweenPeopleWithHandsCovered) {
    PlayerHarness h(3, false, true, 21);
    int coveredAfterTurn = 0, openedCovered = 0;
    scenes::MatchPlayer::Options options;
    options.seed = 3;
    options.waitFrameSeconds = 0.1f;
    options.timeoutShare = 0.1;
    options.onTurnStart = [&](scenes::MatchPlayer& p) {
        if (p.manager().HandCovered() || !p.turnOpen()) ++openedCovered;
    };
    options.onTurnEnd = [&](scenes::MatchPlayer& p, const scenes::TurnReport&) {
        // The last placement finishes the match and opens no further turn, so it is left out of
        // the count.
        if (!p.finished() && p.manager().HandCovered()) ++coveredAfterTurn;
    };
    const scenes::MatchResult result = h.player().playWholeMatch(options);

    EXPECT_TRUE(result.finished) << "the match stopped at a cover nobody tapped";
    // The board has 49 cells and four start cards, which leaves 45 placements. Turns that time out
    // place nothing and do not count here.
    EXPECT_EQ(result.placements, 45);
    EXPECT_GT(result.timeouts, 0) << "a turn's time runs once the cover is tapped";
    EXPECT_GE(coveredAfterTurn, 40) << "the next seat's turn opens under the cover";
    EXPECT_EQ(openedCovered, 0) << "a turn was played with its hand still covered";
}

TEST(MatchPlayer, ClosesAFullScreenAdOverAnOpenTurnBeforePlaying) {
    PlayerHarness h(2, true, false, 8);
    MyAdManager::Instance().Init();
    ASSERT_TRUE(h.runner().runUntil([] { return platform::adsAnswerConsent(true); }, 5.0f));
    ASSERT_TRUE(h.runner().runUntil([] { return platform::adsStatus().interstitial == "loaded"; }, 5.0f));
    ASSERT_TRUE(h.player().waitForOpenTurn());
    // The ad has to lie over a person's turn. Seat 1 is the computer's, so the test insists on
    // seat 0.
    ASSERT_EQ(h.player().currentSeat(), 0);
    MyAdManager::Instance().ShowAdInterstitial();
    ASSERT_EQ(platform::adsStatus().interstitial, "showing");
    ASSERT_TRUE(h.match().acceptsPlacement()) << "the turn stays open under the ad";

    // The match already accepts a placement at this point, so a wait that looked at nothing else
    // would return with the ad still up. This call has to close it first.
    ASSERT_TRUE(h.player().waitForOpenTurn());
    EXPECT_NE(platform::adsStatus().interstitial, "showing");
    EXPECT_GE(h.player().playTurn().cell, 0) << "the drag did not reach the board";
}

TEST(MatchPlayer, LeavesTheWinnerScreensAdToWhoeverPlaysOn) {
    PlayerHarness h(2, true, false, 9);
    MyAdManager::Instance().Init();
    ASSERT_TRUE(h.runner().runUntil([] { return platform::adsAnswerConsent(true); }, 5.0f));
    ASSERT_TRUE(h.runner().runUntil([] { return platform::adsStatus().interstitial == "loaded"; }, 5.0f));
    // The winner screen is opened directly, without playing a match, and brings up the loaded ad
    // itself. The wait below still returns true, so here that result does not mean the ad has
    // gone.
    h.match().ShowWinnerScreen();
    ASSERT_EQ(platform::adsStatus().interstitial, "showing");
    EXPECT_TRUE(h.player().waitForOpenTurn());
    EXPECT_EQ(platform::adsStatus().interstitial, "showing");
}

} // namespace
