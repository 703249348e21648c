// The title screen on a bare scene (no canvas; handlers called directly): the
// intro and the first-start rules, back navigation by screen, the rate prompt
// remembered across restarts, and the mode choice written to the match options.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "engine/ui/toggle.h"
#include "game/GameConfig.h"
#include "game/kvo/PlayerPrefsX.h"
#include "game/services/Analytics.h"
#include "game/shell/KVOHud.h"
#include "game/shell/ProcessState.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"
#include "platform/control.h"
#include "support/temp_dir.h"

namespace {

using engine::Ref;
using engine::SceneObject;

// One run of the app: an engine with the title scene (0) and an empty match
// scene (1). With a folder the preference store is a file there, so a second
// rig on the same folder is a restart of the app.
class TitleRig {
public:
    // Everything the title reads at start has to be in place before loadScene(0) on the last line:
    // the store, the stored values, the device and the configuration. A value passed in
    // storedBefore is therefore seen by the title as if an earlier run had left it.
    explicit TitleRig(const std::optional<std::filesystem::path>& folder = std::nullopt,
                      std::vector<std::pair<std::string, int>> storedBefore = {}) {
        // The store is replaced before storedBefore is written, so with a folder those values land
        // in that folder and a second rig on it can read them back. Without a folder the engine
        // keeps the store it came with.
        if (folder) engine.setPrefs(std::make_unique<engine::PreferenceStore>(*folder, engine.log()));
        for (const auto& [key, value] : storedBefore) engine.prefs().setInt(key, value);
        auto fake = std::make_unique<engine::FakeDevice>();
        // The raw pointer is taken before the move, because the engine owns the device from then
        // on. It is valid only while the engine holds this device.
        device = fake.get();
        engine.setDevice(std::move(fake));
        GameConfig::setCurrent(GameConfig{"digest key of the title tests", {}});
        KVO::PlayerPrefsX::ResetForTests();
        // The builder captures this and stays registered with the engine, so the rig must keep its
        // address; the deleted copy operations below also rule out moving it.
        engine.registerScene(0, "title", [this](engine::Engine& e) { build(e); });
        // An empty scene is enough for the mode tests, which look only at the index of the active
        // scene after a choice.
        engine.registerScene(1, "match", [](engine::Engine&) {});
        run.loadScene(0);
    }
    // The body runs before the members are destroyed, so the shared state is reset while the
    // engine and its scene objects still exist.
    ~TitleRig() {
        Zandri::ResetProcessState();
        GameConfig::reset();
    }
    TitleRig(const TitleRig&) = delete;
    TitleRig& operator=(const TitleRig&) = delete;

    TitleScreen& title() { return *title_; }
    // The count runs from the start of the scene, so a test notes it before a step and compares
    // the difference.
    std::uint64_t taps() const { return sound_->ADSButtons->playCount(); }
    SoundManager& sound() { return *sound_; }
    // Looks at the object's own flag and not at its parents; an empty reference counts as not
    // shown.
    bool shown(const Ref<SceneObject>& o) const { return o && o->activeSelf(); }
    // Compares the whole text of each entry logged since the engine was made, so a line that only
    // contains the text does not match.
    bool logged(const std::string& text) {
        for (const auto& e : engine.log().entries())
            if (e.text == text) return true;
        return false;
    }

    // The order of the members matters: run is built from engine and so comes after it, and
    // members are destroyed in reverse, so run and the references title_ and sound_ go before the
    // engine they refer to.
    engine::Engine engine;
    engine::HeadlessRunner run{engine};
    engine::FakeDevice* device = nullptr;

private:
    // Runs inside loadScene(0) and fills title_ and sound_, which title(), sound() and taps()
    // dereference without a check. The level buttons and their sprites are not set here; the one
    // test that needs them adds them itself.
    void build(engine::Engine& e) {
        SceneObject& soundRoot = e.createObject("SoundManager");
        auto& sound = soundRoot.addComponent<SoundManager>();
        sound.ADSButtons = &e.createObject("ADSButtons", &soundRoot).addComponent<engine::AudioSource>();
        sound.ADSExtra = &e.createObject("ADSExtra", &soundRoot).addComponent<engine::AudioSource>();
        sound.BG = &e.createObject("BG", &soundRoot).addComponent<engine::AudioSource>();
        sound.ClickSounds = std::make_shared<engine::AudioClip>(engine::AudioClip{"tap", 0.1f});
        sound_ = &sound;

        SceneObject& hudRoot = e.createObject("KVOHud");
        auto& hud = hudRoot.addComponent<KVOHud>();
        hud.Hud = &e.createObject("Hud", &hudRoot);
        // Hidden at first, so that finding it active after a mode choice proves that the choice
        // showed it.
        hud.Hud->setActive(false);
        e.createObject("Analytics").addComponent<Analytics>();

        auto& title = e.createObject("TitleScreen").addComponent<TitleScreen>();
        // Panels start hidden, so a test that finds one shown knows that the title opened it. The
        // logo is created without this helper and stays active from the start.
        const auto panel = [&](const char* name) {
            SceneObject& o = e.createObject(name);
            o.setActive(false);
            return Ref<SceneObject>(&o);
        };
        const auto toggle = [&](const char* name) {
            return Ref<engine::Toggle>(&e.createObject(name).addComponent<engine::Toggle>());
        };
        for (const char* name : {"Intro0", "Intro1"}) {
            SceneObject& element = e.createObject(name);
            // Starting from scale zero makes the intro test meaningful: a scale near 1 can then
            // come only from the animation. The number of elements made here also sets the time at
            // which the rules open, see kRulesOpenAt.
            element.setLocalScale({0, 0, 0});
            title.Animations.emplace_back(&element);
        }
        title.HomeUI = panel("HomeUI");
        title.GameTypeUI = panel("GameTypeUI");
        title.PlayerUI = panel("PlayerUI");
        title.Logo = &e.createObject("Logo");
        title.tglCombo = toggle("tglCombo");
        title.SettingsUI = panel("SettingsUI");
        title.TglSound = toggle("TglSound");
        title.TglVibration = toggle("TglVibration");
        title.TglMusic = toggle("TglMusic");
        title.RulesUI = panel("RulesUI");
        title.btnClose = panel("btnClose");
        title.ExitUI = panel("ExitUI");
        title.RateUI = panel("RateUI");
        title_ = &title;
    }

    Ref<TitleScreen> title_;
    Ref<SoundManager> sound_;
};

// Supplies the last part of a parameterised test's name. GoogleTest accepts only letters, digits
// and underscores there and needs each name in a suite to be unique, which binds the titles in the
// case tables.
template <class Case>
std::string titleOf(const ::testing::TestParamInfo<Case>& info) {
    return info.param.title;
}

// Intro with two elements: the second starts growing at 0.2 s, so the rules
// of a first start open 4.2 s later, at 4.4 s.
constexpr float kRulesOpenAt = 0.2f + 0.2f + 1.0f + 3.0f;

// The stored values are written before the title starts; logLine must match a log entry exactly.
struct IntroCase {
    const char* title;
    std::vector<std::pair<std::string, int>> stored;
    bool rulesOpen;
    const char* logLine;
};
// GoogleTest finds this overload through the type's namespace and prints the title in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const IntroCase& c, std::ostream* os) { *os << c.title; }

class TitleIntro : public ::testing::TestWithParam<IntroCase> {};

TEST_P(TitleIntro, ShowsHomeThenOpensTheRulesOnTheFirstStartOnly) {
    const IntroCase& c = GetParam();
    // Both options are static and are set before the rig exists, so the checks below show what the
    // start of the title does with values left by an earlier visit: one is cleared, the other is
    // copied to the switch.
    TitleScreen::ISAION = true;
    TitleScreen::ISComboModeOn = true;
    TitleRig rig(std::nullopt, c.stored);
    TitleScreen& t = rig.title();

    rig.run.runFor(0.7f);
    EXPECT_TRUE(rig.shown(t.HomeUI));
    EXPECT_EQ(t.ScreenID, TitleScreen::HomeScreen);
    EXPECT_FALSE(TitleScreen::ISAION) << "every visit starts without the computer";
    EXPECT_TRUE(t.tglCombo->isOn()) << "the combo switch shows the current option";
    for (const auto& element : t.Animations) EXPECT_NEAR(element->localScale().x, 1.0f, 0.05f);

    // Runs to 0.1 s before the rules are due: 4.4 - 0.7 - 0.1 = 3.6 s more, which makes 4.3 s in
    // all. The 0.2 s run below then ends at 4.5 s, so the opening has to fall inside that short
    // window, and so does its tap sound.
    rig.run.runFor(kRulesOpenAt - 0.7f - 0.1f);
    EXPECT_FALSE(rig.shown(t.RulesUI)) << "too early";
    const std::uint64_t taps = rig.taps();
    rig.run.runFor(0.2f);
    EXPECT_EQ(rig.shown(t.RulesUI), c.rulesOpen);
    EXPECT_EQ(rig.taps() - taps, c.rulesOpen ? 1u : 0u) << "opened as the rules button does";
    // The default of -1 tells a missing key from a stored one. In the "first" case nothing was
    // stored, so the 1 must have been written during this run.
    EXPECT_EQ(rig.engine.prefs().getInt(TitleScreen::FirstLoadKey, -1), 1);
    EXPECT_TRUE(rig.logged(c.logLine));
}

INSTANTIATE_TEST_SUITE_P(Starts, TitleIntro,
                         ::testing::Values(IntroCase{"first", {}, true, "FirstLoad 0"},
                                           IntroCase{"later", {{"FirstLoad", 1}}, false, "FirstLoad 1"}),
                         titleOf<IntroCase>);

TEST(TitleFirstStart, IsStoredDurablySoARestartDoesNotOpenTheRules) {
    const testsupport::TempDir temp("zandri-title-first");
    const auto folder = temp.path() / "prefs";
    {
        // The inner scope ends the first run before the second rig opens the same folder, so the
        // second can learn of the first start only from what was stored there.
        TitleRig first(folder);
        first.run.runFor(kRulesOpenAt + 0.1f);
        ASSERT_TRUE(first.shown(first.title().RulesUI));
    }
    TitleRig second(folder);
    // Runs as long as the first rig did, so the rules stay closed because of the stored value and
    // not because it is too early.
    second.run.runFor(kRulesOpenAt + 0.1f);
    EXPECT_FALSE(second.shown(second.title().RulesUI));
}

// ---- back navigation --------------------------------------------------------

enum class Back { Key, Button };

// One step back from a given screen. The names in shownAfter and hiddenAfter are the object names
// given in TitleRig::build, and taps counts only the sounds of the step back, not those of the way
// there.
struct BackCase {
    const char* title;
    int screen; // reached through the handlers before going back
    Back how;
    int neverShow; // stored "RateNeverShow"
    int screenAfter;
    std::vector<const char*> shownAfter;
    std::vector<const char*> hiddenAfter;
    unsigned taps;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.title; }

class TitleBack : public ::testing::TestWithParam<BackCase> {};

TEST_P(TitleBack, GoesOneScreenBackOrAsksBeforeLeaving) {
    const BackCase& c = GetParam();
    TitleRig rig(std::nullopt, {{"FirstLoad", 1}, {"RateNeverShow", c.neverShow}});
    TitleScreen& t = rig.title();
    rig.run.runFor(0.5f);
    // The conditions build on each other: for screen 2 both handlers run, so the player screen is
    // reached through the game type screen as in play. The ASSERT below stops the case if the
    // starting screen is wrong.
    if (c.screen >= 1) t.Action_Play();
    if (c.screen >= 2) t.Action_Multi_Player_Open();
    ASSERT_EQ(t.ScreenID, c.screen);

    const std::uint64_t taps = rig.taps();
    // The key goes through the engine's input and is picked up while frames run; the button's
    // handler is called directly. Both must end on the same screen but may differ in the tap
    // sound.
    if (c.how == Back::Key) rig.run.key(engine::KeyCode::Back);
    else t.Action_Back();
    rig.run.runFor(0.25f); // lets the logo grow back

    EXPECT_EQ(t.ScreenID, c.screenAfter);
    EXPECT_EQ(rig.taps() - taps, c.taps);
    for (const char* name : c.shownAfter) EXPECT_TRUE(rig.engine.find(name)) << name << " should be shown";
    for (const char* name : c.hiddenAfter) {
        bool visible = false;
        // Walks all objects and also counts a hidden parent as hidden, unlike shown(). One visible
        // object of that name is enough to fail the check.
        rig.engine.forEachObject([&](SceneObject& o) { visible |= o.name() == name && o.activeInHierarchy(); });
        EXPECT_FALSE(visible) << name << " should be hidden";
    }
    if (c.screen == 2) {
        EXPECT_NEAR(t.Logo->localScale().x, 1.0f, 1e-3f) << "the logo is back at full size";
    }
}

// On screens 1 and 2 key and button both go one screen back with one tap sound. On the home screen
// the number stays 0 and RateNeverShow decides which prompt opens: 0 gives RateUI, 1 gives ExitUI.
// There the key is silent and the button makes one sound.
INSTANTIATE_TEST_SUITE_P(
    Screens, TitleBack,
    ::testing::Values(BackCase{"players_key", 2, Back::Key, 0, 1, {"GameTypeUI", "Logo", "btnClose"}, {"PlayerUI"}, 1},
                      BackCase{
                          "players_button", 2, Back::Button, 0, 1, {"GameTypeUI", "Logo", "btnClose"}, {"PlayerUI"}, 1},
                      BackCase{"game_type_key", 1, Back::Key, 0, 0, {"HomeUI"}, {"GameTypeUI", "btnClose"}, 1},
                      BackCase{"game_type_button", 1, Back::Button, 0, 0, {"HomeUI"}, {"GameTypeUI", "btnClose"}, 1},
                      BackCase{"home_key_rate", 0, Back::Key, 0, 0, {"RateUI", "HomeUI"}, {"ExitUI"}, 0},
                      BackCase{"home_button_rate", 0, Back::Button, 0, 0, {"RateUI"}, {"ExitUI"}, 1},
                      BackCase{"home_key_never_show", 0, Back::Key, 1, 0, {"ExitUI"}, {"RateUI"}, 0},
                      BackCase{"home_button_never_show", 0, Back::Button, 1, 0, {"ExitUI"}, {"RateUI"}, 1}),
    titleOf<BackCase>);

TEST(TitleBackKey, ActsOnTheFrameTheKeyIsReleased) {
    TitleRig rig(std::nullopt, {{"FirstLoad", 1}});
    rig.run.runFor(0.5f);
    // Press and release are queued separately here instead of using run.key, so that frames can
    // pass while the key is held. No RateNeverShow is stored, so the release opens the rate
    // prompt.
    rig.engine.input().queueKey(engine::KeyCode::Back, true);
    rig.run.frames(3);
    EXPECT_FALSE(rig.shown(rig.title().RateUI)) << "held, not yet released";
    rig.engine.input().queueKey(engine::KeyCode::Back, false);
    rig.run.frame();
    EXPECT_TRUE(rig.shown(rig.title().RateUI));
}

TEST(TitleRate, NeverShowIsRememberedAcrossARestartAndRateOpensTheStore) {
    const testsupport::TempDir temp("zandri-title-rate");
    const auto folder = temp.path() / "prefs";
    {
        TitleRig rig(folder, {{"FirstLoad", 1}});
        TitleScreen& t = rig.title();
        rig.run.runFor(0.5f);
        rig.run.key(engine::KeyCode::Back);
        ASSERT_TRUE(rig.shown(t.RateUI));
        t.Action_Rate_Yes();
        // Comparing the whole list also checks that the address was opened exactly once.
        EXPECT_EQ(rig.device->openedUrls(), std::vector<std::string>{TitleScreen::StoreListingUrl});
        EXPECT_TRUE(rig.shown(t.RateUI)) << "the prompt stays open";
        // This answer stores the choice and goes on to the exit question, so the player still has
        // to confirm leaving.
        t.Action_Rate_NeverShow();
        EXPECT_FALSE(rig.shown(t.RateUI));
        EXPECT_TRUE(rig.shown(t.ExitUI));
        t.Action_Exit_No();
        EXPECT_FALSE(rig.shown(t.ExitUI));
        EXPECT_FALSE(rig.device->quitRequested());
    }
    // No values are passed this time: both the finished first start and the "never show" answer
    // must come from the folder. The rig also has a new fake device, so its quit request starts
    // out unset.
    TitleRig restarted(folder);
    TitleScreen& t = restarted.title();
    restarted.run.runFor(0.5f);
    restarted.run.key(engine::KeyCode::Back);
    EXPECT_FALSE(restarted.shown(t.RateUI));
    ASSERT_TRUE(restarted.shown(t.ExitUI));
    t.Action_Exit_Yes();
    EXPECT_TRUE(restarted.device->quitRequested());
}

// ---- stored sound and music switches ------------------------------------------

struct SwitchCase {
    const char* title;
    // When a change flag is false the handler is not called and nothing is stored, so the On value
    // next to it is the default expected after the restart, which is true in the table below.
    bool changeSound, soundOn; // the player set the sound switch to soundOn
    bool changeMusic, musicOn;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.title; }

class TitleSwitches : public ::testing::TestWithParam<SwitchCase> {
protected:
    ~TitleSwitches() override {
        Zandri::ResetProcessState();
        // The listener's volume is static and outlives the engine; without this, a case that turns
        // the sound off would leave later tests silent.
        engine::AudioListener::setVolume(1);
    }
};

TEST_P(TitleSwitches, SurviveARestartOfTheApp) {
    const SwitchCase& c = GetParam();
    const testsupport::TempDir temp("zandri-title-switches");
    const auto folder = temp.path() / "prefs";
    {
        TitleRig rig(folder, {{"FirstLoad", 1}});
        TitleScreen& t = rig.title();
        rig.run.runFor(0.5f);
        t.Action_Settings_Open();
        if (c.changeSound) {
            // Sets only the switch; the next line calls the handler that reads it, as a tap by the
            // player would.
            t.TglSound->setIsOnWithoutNotify(c.soundOn);
            t.Action_Sound_Vibration();
        }
        if (c.changeMusic) {
            t.TglMusic->setIsOnWithoutNotify(c.musicOn);
            t.Action_Music();
        }
    }
    TitleRig restarted(folder);
    TitleScreen& t = restarted.title();
    restarted.run.runFor(0.5f);
    // The names mislead: SoundStateMusic follows the sound switch and SoundStateBG, checked below,
    // follows the music switch.
    EXPECT_EQ(SoundManager::SoundStateMusic, c.soundOn);
    EXPECT_EQ(engine::AudioListener::volume(), c.soundOn ? 1.0f : 0.0f) << "the sound switch silences everything";
    EXPECT_EQ(SoundManager::SoundStateBG, c.musicOn);
    EXPECT_EQ(restarted.sound().BG->volume, c.musicOn ? 1.0f : 0.0f);
    // Both switches are first set to the wrong position, so the checks pass only if opening the
    // settings sets them again. With "sound_off" the sound switch is put on here and must be off
    // afterwards.
    t.TglSound->setIsOnWithoutNotify(!c.soundOn);
    t.TglMusic->setIsOnWithoutNotify(!c.musicOn);
    t.Action_Settings_Open();
    EXPECT_EQ(t.TglSound->isOn(), c.soundOn);
    EXPECT_EQ(t.TglMusic->isOn(), c.musicOn);
}

INSTANTIATE_TEST_SUITE_P(Stored, TitleSwitches,
                         ::testing::Values(SwitchCase{"nothing_stored", false, true, false, true},
                                           SwitchCase{"sound_off", true, false, false, true},
                                           SwitchCase{"music_off", false, true, true, false},
                                           SwitchCase{"both_off", true, false, true, false}),
                         titleOf<SwitchCase>);

// ---- computer level -----------------------------------------------------------

TEST(TitleLevel, ReadFromTheStoreOnStartWithNormalForNothingOrNonsense) {
    using Zandri::rules::Level;
    // Stored numbers 0 and 2 are taken as levels; 3 and -1 lie just outside the range and fall
    // back to Normal, as does a missing key.
    const std::pair<std::vector<std::pair<std::string, int>>, Level> cases[] = {
        {{}, Level::Normal},
        {{{"ComputerLevel", 0}}, Level::Easy},
        {{{"ComputerLevel", 2}}, Level::Hard},
        {{{"ComputerLevel", 3}}, Level::Normal},
        {{{"ComputerLevel", -1}}, Level::Normal}};
    for (const auto& [stored, level] : cases) {
        // Hard differs from the expected level in every case but the stored 2, so a start that
        // left the old value alone would be noticed.
        TitleScreen::AILevel = Level::Hard; // as an earlier visit may have left it
        auto withFirstLoad = stored;
        withFirstLoad.emplace_back("FirstLoad", 1);
        // The constructor has already loaded the title scene, so the level can be checked without
        // running further frames.
        TitleRig rig(std::nullopt, withFirstLoad);
        EXPECT_EQ(TitleScreen::AILevel, level);
    }
}

TEST(TitleLevel, ChoosingStoresItShowsItAndRefusesANumberThatIsNoLevel) {
    const testsupport::TempDir temp("zandri-title-level");
    const auto folder = temp.path() / "prefs";
    {
        TitleRig rig(folder, {{"FirstLoad", 1}});
        TitleScreen& t = rig.title();
        // The two sprites are separate objects, so comparing the pointers shows which one a button
        // carries. The buttons are added in level order, since the index in LevelButtons is the
        // level number.
        t.LevelSelectedSprite = std::make_shared<engine::Sprite>();
        t.LevelIdleSprite = std::make_shared<engine::Sprite>();
        for (int i = 0; i < 3; ++i)
            t.LevelButtons.emplace_back(
                &rig.engine.createObject("Level" + std::to_string(i)).addComponent<engine::Image>());
        const std::uint64_t taps = rig.taps();
        t.Action_Computer_Level(0);
        EXPECT_EQ(TitleScreen::AILevel, Zandri::rules::Level::Easy);
        EXPECT_EQ(rig.taps() - taps, 1u);
        EXPECT_EQ(t.LevelButtons[0]->sprite, t.LevelSelectedSprite);
        EXPECT_EQ(t.LevelButtons[1]->sprite, t.LevelIdleSprite);
        EXPECT_EQ(t.LevelButtons[2]->sprite, t.LevelIdleSprite);
        // 3 is one past the last level. It must leave both the current level and the stored 0 from
        // the call above untouched, and only log a line.
        t.Action_Computer_Level(3);
        EXPECT_EQ(TitleScreen::AILevel, Zandri::rules::Level::Easy);
        EXPECT_TRUE(rig.logged("TitleScreen: no computer level 3"));
        EXPECT_EQ(rig.engine.prefs().getInt(TitleScreen::ComputerLevelKey, -1), 0);
    }
    // Overwrites the static level, so the Easy found after the restart can come only from the
    // stored 0 and not from memory.
    TitleScreen::AILevel = Zandri::rules::Level::Normal;
    TitleRig restarted(folder);
    EXPECT_EQ(TitleScreen::AILevel, Zandri::rules::Level::Easy) << "kept across a restart of the app";
}

// ---- mode choice --------------------------------------------------------------

struct ModeCase {
    const char* title;
    bool comboSwitch; // the combo toggle as the player left it
    int players;      // 0: single player
    int seats;
    bool computer;
    bool combo;
    platform::AnalyticsRecord event;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.title; }

class TitleMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TitleMode, WritesTheMatchOptionsRecordsTheChoiceAndLoadsTheMatch) {
    const ModeCase& c = GetParam();
    TitleScreen::ISAION = true; // as a single-player match left it
    TitleRig rig(std::nullopt, {{"FirstLoad", 1}});
    TitleScreen& t = rig.title();
    rig.run.runFor(0.5f);
    // The switch is set silently and the handler then copies it to the match option, before the
    // mode is chosen. The order matters for the single-player case, where the later choice must
    // override a switch that is off.
    t.tglCombo->setIsOnWithoutNotify(c.comboSwitch);
    t.Action_ComboMode();
    t.Action_Play();
    if (c.players == 0) {
        t.Action_Single_Player();
    } else {
        t.Action_Multi_Player_Open();
        t.Action_Select_Players(c.players);
    }
    EXPECT_EQ(TitleScreen::NoOfPlayers, c.seats);
    EXPECT_EQ(TitleScreen::ISAION, c.computer);
    EXPECT_EQ(TitleScreen::ISComboModeOn, c.combo);
    EXPECT_TRUE(KVOHud::Instance->Hud->activeSelf()) << "the loading overlay covers the change of scene";
    const auto events = platform::recordedAnalyticsEvents();
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), c.event);
    if (c.players != 0) {
        // Opening the player screen records its own event, which must come directly before the
        // choice itself.
        EXPECT_EQ(events[events.size() - 2], (platform::AnalyticsRecord{"Open_Multiplayer", {}}));
    }
    // The new scene is active after the next frame, so the overlay is checked above, while the
    // title scene is still the current one.
    rig.run.frame();
    EXPECT_EQ(rig.engine.activeSceneIndex(), 1);
}

// Only the first case expects a combo option that differs from the switch: off as the player left
// it, on in the match. The others carry the switch over unchanged and record the number of players
// as text.
INSTANTIATE_TEST_SUITE_P(
    Choices, TitleMode,
    ::testing::Values(
        ModeCase{
            "single_forces_combo", false, 0, 2, true, true, {"Game_Select", {{"Type", "AI"}, {"No_Of_Player", "2"}}}},
        ModeCase{"three_players",
                 false,
                 3,
                 3,
                 false,
                 false,
                 {"Game_Select", {{"Type", "Multiplayer"}, {"No_Of_Player", "3"}}}},
        ModeCase{"four_players_combo",
                 true,
                 4,
                 4,
                 false,
                 true,
                 {"Game_Select", {{"Type", "Multiplayer"}, {"No_Of_Player", "4"}}}},
        ModeCase{"two_players",
                 false,
                 2,
                 2,
                 false,
                 false,
                 {"Game_Select", {{"Type", "Multiplayer"}, {"No_Of_Player", "2"}}}}),
    titleOf<ModeCase>);

} // namespace
