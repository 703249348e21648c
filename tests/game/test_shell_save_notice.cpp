// The short notice on screen when the settings, the saved match or the
// statistics cannot be saved: shown once when the trouble begins, not again
// while it lasts, and anew after a save went through and then failed again.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs.h"
#include "game/kvo/ToastMessage.h"
#include "game/match/MatchArchive.h"
#include "game/shell/SaveNotice.h"
#include "platform/control.h"
#include "platform/ads.h"
#include "platform/consent.h"
#include "support/temp_dir.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using Zandri::MatchArchive;

struct SaveNoticeTest : shell_test::ShellTest {
    testsupport::TempDir dir;

    // The data folder in use, its store opened as the app opens it.
    void useDataFolder() { engine.setPrefs(std::make_unique<engine::PreferenceStore>(dir.path(), engine.log())); }
    SaveNotice& addNotice() { return engine.createObject("SaveNotice").addComponent<SaveNotice>(); }
    // Something in the file's place that SQLite cannot open: neither damaged
    // nor writable, as a full disk or a failing card would leave it.
    void blockFile(const char* name) { fs::create_directory(dir.path() / name); }
    void unblockFile(const char* name) { fs::remove(dir.path() / name); }

    bool toastShows(const std::string& part) {
        const auto* toast = KVO::ToastMessage::instance.get();
        return toast && toast->noticeVisible() && toast->noticeText()->text.find(part) != std::string::npos;
    }
};

TEST_F(SaveNoticeTest, NothingIsShownWhileEverythingIsSaved) {
    useDataFolder();
    SaveNotice& notice = addNotice();
    ASSERT_TRUE(MatchArchive::of(engine).saveMatch("a match"));
    run.runFor(12.0f);
    EXPECT_EQ(notice.shownCount(), 0);
    EXPECT_TRUE(notice.currentNotice().empty());
}

TEST_F(SaveNoticeTest, SettingsThatCannotBeSavedAreToldOnceWhileTheTroubleLasts) {
    blockFile(engine::PreferenceStore::fileName);
    useDataFolder();
    ASSERT_TRUE(prefs().savePending());
    SaveNotice& notice = addNotice();
    addNotice(); // a later scene's copy removes itself
    run.frame();
    EXPECT_TRUE(toastShows(prefs().notice()));
    EXPECT_EQ(notice.shownCount(), 1);
    // The engine retries the save every few seconds and fails each time:
    // the player is not told again.
    run.runFor(25.0f);
    EXPECT_EQ(notice.shownCount(), 1);
    EXPECT_TRUE(prefs().savePending());
    EXPECT_EQ(SaveNotice::Instance.get(), &notice);
}

TEST_F(SaveNoticeTest, TheSavedMatchAndStatisticsAreToldAgainAfterTheyWereSavedInBetween) {
    useDataFolder();
    SaveNotice& notice = addNotice();
    run.frame();
    blockFile(MatchArchive::fileName);
    EXPECT_FALSE(MatchArchive::of(engine).saveMatch("a match"));
    run.frame();
    EXPECT_EQ(notice.shownCount(), 1);
    EXPECT_TRUE(toastShows(MatchArchive::of(engine).notice()));
    EXPECT_FALSE(MatchArchive::of(engine).saveMatch("the next turn"));
    run.runFor(3.0f);
    EXPECT_EQ(notice.shownCount(), 1) << "still the same trouble";

    unblockFile(MatchArchive::fileName);
    EXPECT_TRUE(MatchArchive::of(engine).saveMatch("saved at last"));
    run.frame();
    fs::remove(dir.path() / MatchArchive::fileName);
    blockFile(MatchArchive::fileName);
    EXPECT_FALSE(MatchArchive::of(engine).saveMatch("failing anew"));
    run.frame();
    EXPECT_EQ(notice.shownCount(), 2);
}

TEST_F(SaveNoticeTest, WaitsWhileTheConsentFormCoversTheGame) {
    platform::configure({});
    namespace consent = platform::consent;
    consent::ConsentInformation::update({false, {consent::DebugGeography::EEA, {}}}, [](auto) {});
    run.frames(3);
    consent::ConsentForm::loadAndShowConsentFormIfRequired([](auto) {});
    run.frames(3);
    ASSERT_TRUE(platform::ads::MobileAds::isFullScreenContentShowing());

    blockFile(engine::PreferenceStore::fileName);
    useDataFolder();
    SaveNotice& notice = addNotice();
    run.runFor(4.0f);
    EXPECT_EQ(notice.shownCount(), 0) << "the form would hide it";
    ASSERT_TRUE(platform::adsAnswerConsent(true));
    run.frames(2);
    EXPECT_EQ(notice.shownCount(), 1);
    EXPECT_TRUE(toastShows(prefs().notice()));
}

} // namespace
