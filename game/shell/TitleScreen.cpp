/*
 * Drives the title scene from button handlers, a per-frame check of the back key and a start-up
 * routine. ScreenID records which screen is up and decides what going back does; the handlers
 * change it together with the panels they show or hide. The match options are static, so they must
 * be written before the match scene is loaded. A new match passes through loadMatch, which
 * discards the saved one, while continuing fills the same options from the saved record and hands
 * that record over in ResumeFrom.
 */
#include "game/shell/TitleScreen.h"

#include <cstdio>
#include <optional>
#include <string>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/tween/tweens.h"
#include "game/SceneIndices.h"
#include "game/kvo/ToastMessage.h"
#include "game/match/MatchArchive.h"
#include "game/match/ZandriManager.h"
#include "game/rules/SavedMatch.h"
#include "game/services/Analytics.h"
#include "game/services/MyAdManager.h"
#include "game/shell/BackKey.h"
#include "game/shell/GameConstant.h"
#include "game/shell/KVOHud.h"
#include "game/shell/PanelHandlers.h"
#include "game/shell/SoundManager.h"

namespace {

using shell::setShown;
using shell::tapSound;

void showLoadingOverlay() {
    if (KVOHud::Instance) KVOHud::Instance->ShowHud();
}

} // namespace

void TitleScreen::onStart() {
    AILevel = StoredComputerLevel(engine().prefs());
    showComputerLevel();
    startRoutine(Intro());
}

Zandri::rules::Level TitleScreen::StoredComputerLevel(const engine::PreferenceStore& prefs) {
    const int stored = prefs.getInt(ComputerLevelKey, static_cast<int>(Zandri::rules::Level::Normal));
    // Anything outside 0 to Hard becomes Normal, so the cast below yields a real level; a stored 7
    // or -1, for example, gives Normal.
    if (stored < 0 || stored > static_cast<int>(Zandri::rules::Level::Hard)) return Zandri::rules::Level::Normal;
    return static_cast<Zandri::rules::Level>(stored);
}

void TitleScreen::showComputerLevel() {
    // Buttons are matched to levels by position, so the list must follow the order of the
    // enumeration. An unset entry is skipped but still takes up its index.
    for (std::size_t i = 0; i < LevelButtons.size(); ++i)
        if (engine::Image* image = LevelButtons[i].get())
            image->sprite = i == static_cast<std::size_t>(AILevel) ? LevelSelectedSprite : LevelIdleSprite;
}

void TitleScreen::Action_Computer_Level(int level) {
    tapSound();
    // The number comes from the scene's binding and is checked before the cast; a bad one changes
    // neither AILevel nor the store.
    if (level < 0 || level > static_cast<int>(Zandri::rules::Level::Hard)) {
        engine().log().error("TitleScreen: no computer level " + std::to_string(level));
        return;
    }
    AILevel = static_cast<Zandri::rules::Level>(level);
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.setInt(ComputerLevelKey, level);
    prefs.save();
    showComputerLevel();
}

// A routine that suspends at each co_await while the game runs on. With five elements the home
// screen appears after 5 x 0.2 = 1 second, and the first-run check follows 1 + 3 = 4 seconds
// later.
engine::Routine TitleScreen::Intro() {
    for (std::size_t i = 0; i < Animations.size(); ++i) {
        if (engine::SceneObject* element = Animations[i].get())
            engine::tweenScale(*element, {1, 1, 1}, IntroGrowDuration);
        // The wait is shorter than the 0.4 second growth, so neighbouring elements overlap. An
        // unset element still takes up its 0.2 seconds.
        co_await engine::WaitForSeconds{IntroStagger};
        ScreenID = HomeScreen;
    }
    setShown(HomeUI, true);
    refreshContinue();
    // Shows the mode kept from earlier choices; skipping the notification keeps this from being
    // taken for a tap on the toggle.
    if (tglCombo) tglCombo->setIsOnWithoutNotify(ISComboModeOn);
    // Every visit of the title screen starts without the computer, so a
    // multi-player choice never inherits it from an earlier match.
    ISAION = false;
    co_await engine::WaitForSeconds{IntroHomeWait};
    co_await engine::WaitForSeconds{IntroRulesWait};

    engine::PreferenceStore& prefs = engine().prefs();
    const int firstLoad = prefs.getInt(FirstLoadKey, 0);
    engine().log().info("FirstLoad " + std::to_string(firstLoad));
    if (firstLoad == 0) {
        // Stored before the rules open, so they are not shown again at the next start even if the
        // game is closed while they are up.
        prefs.setInt(FirstLoadKey, 1);
        prefs.save();
        Action_Rules_Open();
    }
}

void TitleScreen::onUpdate() {
    if (BackKey::Released(engine())) backKeyPressed();
}

void TitleScreen::backKeyPressed() {
    // Wraps a handler together with a reference instead of a bare this; the call is skipped when
    // the reference no longer yields a screen.
    const auto call = [self = engine::Ref<TitleScreen>(this)](void (TitleScreen::*handler)()) {
        return [self, handler] {
            if (TitleScreen* title = self.get()) (title->*handler)();
        };
    };
    // The rate prompt has no plain close control ("Later" goes on to the
    // exit question), so the key just hides it.
    const std::vector<BackKey::Panel> panels{
        {SettingsUI, call(&TitleScreen::Action_Settings_Close)},
        {RulesUI, call(&TitleScreen::Action_Rules_Close)},
        {RateUI, [rate = RateUI] { setShown(rate, false); }},
        {StatisticsResetUI, call(&TitleScreen::Action_Statistics_Reset_No)},
        {StatisticsUI, call(&TitleScreen::Action_Statistics_Close)},
        {ExitUI, call(&TitleScreen::Action_Exit_No)},
    };
    // The screen itself goes back only when no panel took the key, so one press never does both.
    if (!BackKey::CloseTopmost(engine(), panels)) goBack(false);
}

// Each call undoes one step: from the player count to the game type, from there to home, and at
// home it leads towards leaving the game.
void TitleScreen::goBack(bool tapSoundOnHome) {
    switch (ScreenID) {
    case PlayerCountScreen: Action_Multi_Player_Close(); break;
    case GameTypeScreen:
        Action_Play_Back();
        // Action_Play shows this control and Action_Play_Back leaves it alone, so hiding it falls
        // to this step.
        setShown(btnClose, false);
        break;
    case HomeScreen:
        // The other screens need no sound here, because the handlers they call play it themselves.
        if (tapSoundOnHome) tapSound();
        // A stored 1, written by Action_Rate_NeverShow, skips the rate prompt and goes straight to
        // the exit question.
        if (engine().prefs().getInt(RateNeverShowKey, 0) == 1) setShown(ExitUI, true);
        else setShown(RateUI, true);
        break;
    default: break;
    }
}

// Expects the match options to be set already, because it ends in the scene change. Both the
// record handed over in memory and the stored one are cleared.
void TitleScreen::loadMatch() {
    // A new match replaces the saved one.
    Zandri::ZandriManager::ResumeFrom.reset();
    Zandri::MatchArchive::of(engine()).discardMatch();
    engine().loadScene(Zandri::kMatchSceneIndex);
}

void TitleScreen::refreshContinue() {
    // ScreenID must be up to date before the call, as in Action_Play_Back; on other screens the
    // button is hidden without asking the archive.
    setShown(ContinueButton, ScreenID == HomeScreen && Zandri::MatchArchive::of(engine()).hasMatch());
}

void TitleScreen::Action_Continue() {
    tapSound();
    Zandri::MatchArchive archive = Zandri::MatchArchive::of(engine());
    const std::optional<std::string> record = archive.loadMatch();
    // A missing record is thrown as the same error type that the handler below expects for an
    // unusable one, so both cases end alike: logged, discarded, button hidden, player told.
    try {
        if (!record) throw Zandri::rules::SavedMatchError("no match is saved");
        // Decoding finishes before the first option is written, so a record that fails here leaves
        // the current options untouched.
        const Zandri::rules::SavedMatch saved = Zandri::rules::decodeSavedMatch(*record);
        NoOfPlayers = saved.state.rules.seats;
        ISAION = saved.computer;
        ISComboModeOn = saved.state.rules.combo;
        AILevel = static_cast<Zandri::rules::Level>(saved.level);
        Zandri::ZandriManager::ResumeFrom = saved;
    } catch (const Zandri::rules::SavedMatchError& error) {
        engine().log().error(std::string("TitleScreen: the saved match is dropped: ") + error.what());
        archive.discardMatch();
        setShown(ContinueButton, false);
        KVO::ToastMessage::Instance().showToastOnUiThread("The saved match could not be continued");
        return;
    }
    showLoadingOverlay();
    Analytics::LogEventIfEnabled("Continue_Match");
    // Loads the scene directly, since loadMatch would clear ResumeFrom and discard the record just
    // taken up.
    engine().loadScene(Zandri::kMatchSceneIndex);
}

std::string TitleScreen::StatisticsText(Zandri::rules::StatsMode mode, const Zandri::rules::ModeStatistics& s) {
    char average[32];
    // Rounds to one decimal, so 12.34 is shown as 12.3; the size argument cuts off longer text
    // instead of overrunning the buffer.
    std::snprintf(average, sizeof average, "%.1f", s.averageScore());
    std::string text = Zandri::rules::statsModeName(mode) + "\n";
    text += "Played " + std::to_string(s.played) + "   Won " + std::to_string(s.won) + "   Drawn " +
            std::to_string(s.drawn) + "\n";
    text += "Best score " + std::to_string(s.bestScore) + "   Best turn " + std::to_string(s.bestPlacement) +
            "   Average " + average;
    // Streaks are listed only for computer modes; for the others the text ends after the average.
    if (Zandri::rules::isComputerMode(mode))
        text += "\nWinning streak " + std::to_string(s.currentStreak) + "   Longest " + std::to_string(s.longestStreak);
    return text;
}

void TitleScreen::showStatistics() {
    const auto all = Zandri::MatchArchive::of(engine()).loadStatistics();
    // Row i shows mode i, up to the end of the shorter list; extra rows keep the text they had.
    for (std::size_t i = 0; i < StatisticsRows.size() && i < Zandri::rules::kAllStatsModes.size(); ++i)
        if (engine::Text* row = StatisticsRows[i].get())
            row->text = StatisticsText(Zandri::rules::kAllStatsModes[i], all[i]);
}

void TitleScreen::Action_Statistics_Open() {
    tapSound();
    showStatistics();
    // Hides a reset question left from before, so the panel opens on the figures alone.
    setShown(StatisticsResetUI, false);
    setShown(StatisticsUI, true);
}

void TitleScreen::Action_Statistics_Close() {
    tapSound();
    setShown(StatisticsResetUI, false);
    setShown(StatisticsUI, false);
}

void TitleScreen::Action_Statistics_Reset() {
    tapSound();
    setShown(StatisticsResetUI, true);
}

void TitleScreen::Action_Statistics_Reset_Yes() {
    tapSound();
    Zandri::MatchArchive::of(engine()).resetStatistics();
    setShown(StatisticsResetUI, false);
    // Reads the records again, so the open panel shows the result of the reset at once.
    showStatistics();
}

void TitleScreen::Action_Statistics_Reset_No() {
    tapSound();
    setShown(StatisticsResetUI, false);
}

void TitleScreen::Action_Play() {
    tapSound();
    setShown(HomeUI, false);
    // Hidden directly, because refreshContinue would still see the home screen here; ScreenID
    // changes further down.
    setShown(ContinueButton, false);
    setShown(GameTypeUI, true);
    setShown(btnClose, true);
    ScreenID = GameTypeScreen;
    MyAdManager::Instance().ShowAdInterstitial();
    MyAdManager::Instance().LoadAdInterstitial();
}

void TitleScreen::Action_Play_Back() {
    tapSound();
    setShown(HomeUI, true);
    setShown(GameTypeUI, false);
    ScreenID = HomeScreen;
    refreshContinue();
}

void TitleScreen::Action_Single_Player() {
    tapSound();
    // One person and the computer, which takes a seat of its own.
    NoOfPlayers = 2;
    showLoadingOverlay();
    ISAION = true;
    // Switched on here whatever the toggle says. The value outlives the match, so the next visit
    // of the title screen shows the toggle on unless something changes it before then.
    ISComboModeOn = true;
    Analytics::LogEventWithDataIfEnabled("Game_Select", {{"Type", std::string("AI")}, {"No_Of_Player", 2}});
    loadMatch();
}

void TitleScreen::Action_Multi_Player_Open() {
    tapSound();
    if (Logo) {
        Logo->setActive(false);
        // Scaled to zero as well as hidden, so Action_Multi_Player_Close can grow it back from
        // nothing.
        Logo->setLocalScale({0, 0, 0});
    }
    setShown(GameTypeUI, false);
    setShown(PlayerUI, true);
    ScreenID = PlayerCountScreen;
    Analytics::LogEventIfEnabled("Open_Multiplayer");
}

void TitleScreen::Action_Multi_Player_Close() {
    tapSound();
    setShown(GameTypeUI, true);
    setShown(PlayerUI, false);
    ScreenID = GameTypeScreen;
    if (Logo) {
        Logo->setActive(true);
        engine::tweenScale(*Logo, {1, 1, 1}, LogoRegrowDuration);
    }
}

// Leaves ISAION alone and relies on Intro having cleared it during this visit of the title screen.
void TitleScreen::Action_Select_Players(int player) {
    tapSound();
    NoOfPlayers = player;
    showLoadingOverlay();
    Analytics::LogEventWithDataIfEnabled("Game_Select",
                                         {{"Type", std::string("Multiplayer")}, {"No_Of_Player", player}});
    loadMatch();
}

void TitleScreen::Action_Back() { goBack(true); }

void TitleScreen::Action_ComboMode() {
    tapSound();
    if (tglCombo) ISComboModeOn = tglCombo->isOn();
}

void TitleScreen::Action_Settings_Open() { shell::openSettings(*this); }
void TitleScreen::Action_Settings_Close() { shell::closeSettings(*this); }
void TitleScreen::Action_Sound_Vibration() { shell::storeSoundAndVibration(*this); }
void TitleScreen::Action_Music() { shell::storeMusic(*this); }
void TitleScreen::Action_Rules_Open() { shell::showRules(*this, true); }
void TitleScreen::Action_Rules_Close() { shell::showRules(*this, false); }

void TitleScreen::Action_Exit_Yes() {
    tapSound();
    engine().device().quit();
}

void TitleScreen::Action_Exit_No() {
    tapSound();
    setShown(ExitUI, false);
}

void TitleScreen::Action_Rate_Yes() {
    tapSound();
    if (!engine().device().openUrl(StoreListingUrl))
        engine().log().error("TitleScreen: the store listing page could not be opened");
}

void TitleScreen::Action_Rate_No() {
    tapSound();
    setShown(RateUI, false);
    setShown(ExitUI, true);
}

// Stores the choice that goBack reads, then goes on to the exit question just as Action_Rate_No
// does.
void TitleScreen::Action_Rate_NeverShow() {
    tapSound();
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.setInt(RateNeverShowKey, 1);
    prefs.save();
    setShown(RateUI, false);
    setShown(ExitUI, true);
}
