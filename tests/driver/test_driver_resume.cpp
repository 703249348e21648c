// An interrupted match on the real host: saved at every turn change in the
// data folder, offered by the title screen of the next run, continued exactly
// and played to its end, which records it in the statistics. A saved match
// that cannot be used is dropped with a notice and never blocks a new match.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "driver_fixture.h"
#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "game/match/MatchArchive.h"
#include "game/match/ZandriManager.h"
#include "game/rules/SavedMatch.h"
#include "game/shell/TitleScreen.h"
#include "scenes/MatchPlayer.h"
#include "scenes/MatchScene.h"
#include "scenes/TitleScene.h"

namespace drivertest {
namespace {

using Zandri::MatchArchive;
using Zandri::ZandriManager;
namespace rules = Zandri::rules;

// One way of playing a match, with the point at which it is cut off.
struct ResumeMode {
    const char* name;
    int seats;
    bool computer;
    bool combo;
    // Counts only cards the test itself lays down; the computer's turns and turns that pass
    // without a placement are not included.
    int turnsBefore; // placements before the interruption
};

void PrintTo(const ResumeMode& m, std::ostream* os) { *os << m.name; }

// No row equals the options that restartAtHome sets, two seats without computer or combo mode.
// Each row therefore needs at least one option restored from the save. The names go to GoogleTest
// unchanged, so they may hold only letters, digits and underscores.
const ResumeMode kResumeModes[] = {
    {"computer_at_persons_turn", 2, true, true, 6},
    {"computer_at_computers_turn", 2, true, false, 5},
    {"two_seats", 2, false, true, 7},
    {"three_seats", 3, false, false, 9},
    {"four_seats", 4, false, true, 10},
};

// Simulates separate program runs by replacing the host and session of the base fixture while the
// data folder stays. Pointers and runners taken from the engine before a restart must not be used
// after it.
class Resume : public DriverTest, public ::testing::WithParamInterface<ResumeMode> {
protected:
    engine::Engine& engine() { return host_->engine(); }
    TitleScreen* title() { return engine().findObjectOfType<TitleScreen>(); }
    // A missing object and one hidden by itself or by an inactive parent both count as not shown.
    bool shown(const std::string& name) {
        engine::SceneObject* object = engine().find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    // Searches only the current host's log, so messages from before a restart cannot satisfy a
    // check.
    bool logged(const std::string& part) {
        for (const auto& entry : engine().log().entries())
            if (entry.text.find(part) != std::string::npos) return true;
        return false;
    }
    // A new run of the program on the same data folder, at its home screen.
    void restartAtHome() {
        // The session was built on a reference to the host, so it has to go first.
        session_.reset();
        host_.reset(); // no save on the way out: as if the process were killed
        // Deliberately resets the options left by the earlier run, so that a continued match must
        // bring back its own.
        app::driver::setMatchOptions(2, false, false);
        // No advertisement: none may cover the board the player drags on.
        app::AppOptions options;
        options.dataDir = dataDir_;
        options.seed = 12;
        options.remoteConfig = "none";
        host_ = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
        session_ = std::make_unique<app::driver::Session>(*host_);
        engine().prefs().setInt(TitleScreen::FirstLoadKey, 1);
        engine::HeadlessRunner runner(engine());
        runner.loadScene(scenes::kTitleSceneIndex);
        runner.runFor(0.8f);
        // A fatal assertion leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(title(), nullptr);
    }
};

TEST_P(Resume, ContinuesTheSavedMatchExactlyAndPlaysItToTheEnd) {
    const ResumeMode& mode = GetParam();
    app::driver::setMatchOptions(mode.seats, mode.computer, mode.combo);
    engine::HeadlessRunner runner(engine());
    runner.loadScene(scenes::kMatchSceneIndex);
    {
        // The inner block ends this player before the restart destroys the engine it was built on.
        scenes::MatchPlayer player(engine(), runner, 7);
        // The counter rises only when a card was really placed. A computer seat is waited out, and
        // a turn of the test's own that places nothing is simply followed by another.
        for (int placed = 0; placed < mode.turnsBefore;) {
            ASSERT_TRUE(player.waitForOpenTurn());
            if (player.isComputerSeat(player.currentSeat())) ASSERT_TRUE(player.waitForTurnChange());
            else if (player.playTurn().cell >= 0) ++placed;
        }
        // Stopping at an open turn, before anything is done in it, is what makes the save from the
        // last turn change equal to the live match captured below.
        ASSERT_TRUE(player.waitForOpenTurn());
        ASSERT_FALSE(player.finished());
    }
    const rules::SavedMatch before = ZandriManager::Instance->CaptureMatch();
    ASSERT_EQ(rules::matchFault(before.state), "");
    // No save is requested here: the record must already exist from normal play, since the restart
    // gives no chance to write one.
    const auto record = MatchArchive::of(engine()).loadMatch();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(rules::decodeSavedMatch(*record), before) << "the save of this turn's change is the match as it stands";

    ASSERT_NO_FATAL_FAILURE(restartAtHome());
    ASSERT_TRUE(shown("Action_Continue"));
    title()->Action_Continue();
    // The earlier runner belongs to the destroyed engine, so the new host needs its own.
    engine::HeadlessRunner again(engine());
    again.frames(3);
    ASSERT_NE(ZandriManager::Instance.get(), nullptr);
    ZandriManager& match = *ZandriManager::Instance;
    EXPECT_EQ(match.CaptureMatch(), before);
    EXPECT_EQ(TitleScreen::NoOfPlayers, mode.seats);
    EXPECT_EQ(TitleScreen::ISAION, mode.computer);
    EXPECT_EQ(TitleScreen::ISComboModeOn, mode.combo);
    // The turn starts afresh.
    EXPECT_TRUE(match.acceptsPlacement());
    // The timer is required only in matches against the computer; other modes pass either way.
    EXPECT_TRUE(match.isTurnTimerRunning() || !mode.computer);

    scenes::MatchPlayer player(engine(), again, 8);
    scenes::MatchPlayer::Options options;
    options.waitFrameSeconds = 0.1f;
    options.maxGameSeconds = 3600;
    const scenes::MatchResult result = player.playWholeMatch(options);
    ASSERT_TRUE(result.finished);
    EXPECT_FALSE(MatchArchive::of(engine()).hasMatch()) << "a finished match is not offered again";
    const auto stats = MatchArchive::of(engine()).loadStatistics();
    const auto& mine = stats[static_cast<std::size_t>(rules::statsModeOf(mode.computer, 1, mode.seats))];
    // The interrupted run and its continuation must count as one match, not two.
    EXPECT_EQ(mine.played, 1);
    const int top = *std::max_element(result.scores.begin(), result.scores.end());
    // Against the computer only seat 0 is the person's; otherwise the best seat counts. With
    // scores of 12 and 20, the first case expects 12 and the second 20.
    EXPECT_EQ(mine.bestScore, mode.computer ? result.scores[0] : top);
    // Exactly one outcome must hold. A loss is worked out from the scores: at 12 to 20 against the
    // computer, won and drawn are 0 and the last term supplies the 1.
    EXPECT_EQ(mine.won + mine.drawn + (mode.computer && result.scores[0] < top ? 1 : 0), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Resume, ::testing::ValuesIn(kResumeModes),
                         [](const auto& mode) { return std::string(mode.param.name); });

// Borrows the restart helpers for plain TEST_F tests. These have no parameter, so GetParam must
// not be called in them.
class ResumeRefusals : public Resume {};

TEST_F(ResumeRefusals, AnUnusableSavedMatchIsDroppedAndANewMatchStarts) {
    const char* bad[] = {"garbage", "zandri-match 99\n", ""};
    for (const char* text : bad) {
        // The archive stores the text without judging it, and it must reach the disk at once
        // because the restart skips the exit save.
        ASSERT_TRUE(MatchArchive::of(engine()).saveMatch(text));
        ASSERT_NO_FATAL_FAILURE(restartAtHome());
        // The title offers whatever record is present; its content is judged only when the player
        // continues.
        ASSERT_TRUE(shown("Action_Continue")) << text;
        title()->Action_Continue();
        engine::HeadlessRunner runner(engine());
        runner.frames(2);
        EXPECT_NE(title(), nullptr) << "no match is loaded from " << text;
        EXPECT_FALSE(shown("Action_Continue"));
        EXPECT_FALSE(MatchArchive::of(engine()).hasMatch());
        EXPECT_TRUE(logged("the saved match is dropped")) << text;
    }
    // A damaged file is set aside; the next match still starts and is saved.
    {
        // Here the archive file itself is overwritten, not just the match text inside it. The
        // running host cannot undo this, as the restart destroys it without saving.
        std::ofstream out(dataDir_ / MatchArchive::fileName, std::ios::trunc | std::ios::binary);
        out << std::string(8192, 'x');
    }
    ASSERT_NO_FATAL_FAILURE(restartAtHome());
    // Unlike an unusable match in a readable archive, a damaged file offers nothing to continue.
    EXPECT_FALSE(shown("Action_Continue"));
    title()->Action_Single_Player();
    engine::HeadlessRunner runner(engine());
    runner.frames(3);
    ASSERT_NE(ZandriManager::Instance.get(), nullptr);
    EXPECT_TRUE(MatchArchive::of(engine()).hasMatch());
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / (std::string(MatchArchive::fileName) + ".damaged")));
}

TEST_F(ResumeRefusals, ExitAndANewMatchDiscardTheSavedOne) {
    app::driver::setMatchOptions(3, false, true);
    engine::HeadlessRunner runner(engine());
    runner.loadScene(scenes::kMatchSceneIndex);
    // No frame has run yet, so loading the scene alone brings about the first save.
    ASSERT_TRUE(MatchArchive::of(engine()).hasMatch()) << "the first turn change saves";
    ZandriManager::Instance->Action_Exit_Yes();
    runner.frames(3);
    EXPECT_FALSE(MatchArchive::of(engine()).hasMatch());

    runner.loadScene(scenes::kMatchSceneIndex);
    ASSERT_TRUE(MatchArchive::of(engine()).hasMatch());
    ASSERT_NO_FATAL_FAILURE(restartAtHome());
    ASSERT_TRUE(shown("Action_Continue"));
    title()->Action_Play();
    EXPECT_FALSE(shown("Action_Continue"));
    title()->Action_Multi_Player_Open();
    // Two seats against the three of the saved match, so the seat count read back below tells
    // which match the archive holds.
    title()->Action_Select_Players(2);
    engine::HeadlessRunner next(engine());
    next.frames(3);
    const auto record = MatchArchive::of(engine()).loadMatch();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(rules::decodeSavedMatch(*record).state.rules.seats, 2) << "the new match replaced the old one";
}

TEST_F(ResumeRefusals, ClosingTheProgramSavesTheTurnAsItStands) {
    app::driver::setMatchOptions(2, true, true);
    engine::HeadlessRunner runner(engine());
    runner.loadScene(scenes::kMatchSceneIndex);
    ZandriManager& match = *ZandriManager::Instance;
    // The turn-change save still holds the old value, so finding 2 in the record proves that the
    // exit save captured the match afresh.
    match.HintsUsed = 2; // changed within the turn, after its save
    host_->saveForExit();
    const auto record = MatchArchive::of(engine()).loadMatch();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(rules::decodeSavedMatch(*record).hints, 2);
}

} // namespace
} // namespace drivertest
