// The reset of the process-wide fields gives back what a fresh process starts
// with, so a fixture that calls it leaves nothing behind for the next test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "game/kvo/Animation2D.h"
#include "game/kvo/PlayerPrefsX.h"
#include "game/match/DraggingCard.h"
#include "game/match/ZandriManager.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/CustomAD.h"
#include "game/shell/GameConstant.h"
#include "game/shell/ProcessState.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"
#include "shell_fixture.h"

namespace {

using namespace std::chrono_literals;
using KVO::Animation2D;

// The tuple holds copies, so a snapshot stays as it was when the fields change later. Containers
// and pointers are reduced to a size or a yes or no, so a change inside a container that keeps its
// size goes unseen. A new process-wide field has to be added here and also be changed in the test
// below.
auto fields() {
    return std::make_tuple(TitleScreen::ISComboModeOn, TitleScreen::NoOfPlayers, TitleScreen::ISAION,
                           static_cast<int>(TitleScreen::AILevel), SoundManager::SoundStateMusic,
                           SoundManager::SoundStateBG, SoundManager::sounds, GameConstant::vibration,
                           GameConstant::notification, ADMOBCONSTANT::IsShowBanner, ADMOBCONSTANT::IsShowInterstial,
                           ADMOBCONSTANT::IsShowReward, ADMOBCONSTANT::APPID, ADMOBCONSTANT::BANNERID,
                           ADMOBCONSTANT::INTERSIALID, ADMOBCONSTANT::REWARDID, ADMOBCONSTANT::deviceIds.size(),
                           CustomAD::RequestTimeout.count(), Zandri::ZandriManager::ResumeFrom.has_value(),
                           Zandri::ZandriManager::ChangingTurn, DraggingCard::itemBeingDragged.get() != nullptr,
                           KVO::PlayerPrefsX::initiated(), KVO::PlayerPrefsX::CurrentKey(),
                           Animation2D::tweenControllerPoolInitiated, Animation2D::Counter, Animation2D::pool.size(),
                           Animation2D::activeAnimationsTweens.size(), Animation2D::predefinedCurves.size());
}
using Fields = decltype(fields());

// Read once every static of the program is initialised and before the first
// test runs: a global environment is set up exactly then.
std::optional<Fields> freshProcess;
struct ReadFreshProcess : ::testing::Environment {
    void SetUp() override {
        // The guard keeps the earliest snapshot if the environment is set up again, as can happen
        // when the tests are repeated in one process.
        if (!freshProcess) freshProcess = fields();
    }
};
// The variable exists for its initialiser, which registers the environment before main starts the
// tests. GoogleTest takes ownership of the object, so it is not deleted here.
[[maybe_unused]] ::testing::Environment* const kReadFreshProcess = ::testing::AddGlobalTestEnvironment(
    new ReadFreshProcess);

using ProcessState = shell_test::ShellTest;

TEST_F(ProcessState, TheResetGivesBackEveryValueOfAFreshProcess) {
    // Fatal, because the snapshot is dereferenced further down.
    ASSERT_TRUE(freshProcess.has_value());
    // Flags are flipped rather than set to a fixed value, so they differ from their first value
    // whichever that is, provided the fixture left them as they started.
    TitleScreen::ISComboModeOn = !TitleScreen::ISComboModeOn;
    TitleScreen::NoOfPlayers = 4;
    TitleScreen::ISAION = !TitleScreen::ISAION;
    TitleScreen::AILevel = Zandri::rules::Level::Hard;
    SoundManager::SoundStateMusic = !SoundManager::SoundStateMusic;
    SoundManager::SoundStateBG = !SoundManager::SoundStateBG;
    SoundManager::sounds = !SoundManager::sounds;
    GameConstant::vibration = !GameConstant::vibration;
    GameConstant::notification = !GameConstant::notification;
    ADMOBCONSTANT::IsShowBanner = !ADMOBCONSTANT::IsShowBanner;
    ADMOBCONSTANT::IsShowInterstial = !ADMOBCONSTANT::IsShowInterstial;
    ADMOBCONSTANT::IsShowReward = !ADMOBCONSTANT::IsShowReward;
    ADMOBCONSTANT::APPID = "another application";
    ADMOBCONSTANT::BANNERID = "another banner unit";
    ADMOBCONSTANT::INTERSIALID = "another interstitial unit";
    ADMOBCONSTANT::REWARDID = "another reward unit";
    // Only the number of identifiers is compared, so adding one is enough to count as a change.
    ADMOBCONSTANT::deviceIds.push_back("a test device");
    CustomAD::RequestTimeout = 5ms;
    Zandri::ZandriManager::ResumeFrom = Zandri::rules::SavedMatch{};
    Zandri::ZandriManager::ChangingTurn = !Zandri::ZandriManager::ChangingTurn;
    DraggingCard::itemBeingDragged = &engine.createObject("Dragged");
    // This one call changes two entries of the snapshot: whether the store is initiated and its
    // current key.
    KVO::PlayerPrefsX::Init(); // takes the device's identifier as its key
    Animation2D::tweenControllerPoolInitiated = true;
    Animation2D::Counter = 3;
    Animation2D::pool.emplace_back();
    Animation2D::activeAnimationsTweens.emplace_back();
    // A null curve will do, because only the number of curves is compared and nothing plays it.
    Animation2D::predefinedCurves["a curve"] = nullptr;

    // Every field differs from its first value now.
    const Fields changed = fields();
    // The lambda is generic because the entries have different types. The index it prints is the
    // position in the tuple, so field 0 is ISComboModeOn.
    const auto differs = [](const auto& now, const auto& first, std::size_t field) {
        EXPECT_NE(now, first) << "field " << field << " was not changed";
    };
    // The index pack calls differs once for each entry. This guards the test itself: a field
    // listed in fields() but left untouched above fails here, where the comparison after the reset
    // would have passed without proving anything.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (differs(std::get<I>(changed), std::get<I>(*freshProcess), I), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Fields>>{});

    Zandri::ResetProcessState();
    // The tuples are compared whole, so a single field that the reset forgets makes this fail.
    EXPECT_EQ(fields(), *freshProcess);
}

} // namespace
