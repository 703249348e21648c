// The title scene as designer data and played through the pointer: names,
// wiring and layout, then the way from the title screen into a match and back.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "engine/ui/ui.h"
#include "game/kvo/PlayerPrefsX.h"
#include "game/match/ZandriManager.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/shell/KVOHud.h"
#include "game/shell/ProcessState.h"
#include "game/shell/TitleScreen.h"
#include "platform/control.h"
#include "scenes/MatchPlayer.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TitleScene.h"

namespace {

using engine::SceneObject;

// One run of the app from the title scene. `remoteConfig` "none" keeps every
// advertisement away; empty uses the bundled configuration, so the ads start.
class TitleApp {
public:
    // The order matters: state left by an earlier test is cleared first, then the platform and the
    // stored preference are set, and the scene is loaded last so that it starts with all of them
    // in place.
    explicit TitleApp(std::string remoteConfig) {
        Zandri::ResetProcessState();
        platform::PlatformOptions options;
        options.remoteConfigSource = std::move(remoteConfig);
        platform::configure(options);
        // Stored before the scene loads, so the title screen finds the key already set when it
        // starts.
        engine.prefs().setInt(TitleScreen::FirstLoadKey, 1);
        registerGameScenes(engine);
        runner.loadScene(scenes::kTitleSceneIndex);
        runner.runFor(0.7f); // the intro has shown the home screen
    }
    // Process state and platform options outlive the engine, so both go back to their defaults for
    // the next test. This body runs while engine and runner still exist, as members are destroyed
    // after it.
    ~TitleApp() {
        Zandri::ResetProcessState();
        platform::configure({});
    }
    // A copied runner would still refer to the engine of the object it was copied from.
    TitleApp(const TitleApp&) = delete;
    TitleApp& operator=(const TitleApp&) = delete;

    // Looks the screen up on each call, because going to a match and back replaces the object. A
    // reference kept across a scene change would dangle.
    TitleScreen& title() {
        auto* t = engine.findObjectOfType<TitleScreen>();
        if (t == nullptr) throw std::logic_error("the title scene is not loaded");
        return *t;
    }
    // Returns every match instead of the first, so that tests can also prove a name is unique.
    std::vector<SceneObject*> named(const std::string& name) {
        std::vector<SceneObject*> out;
        engine.forEachObject([&](SceneObject& o) {
            if (o.name() == name) out.push_back(&o);
        });
        return out;
    }
    // Clicks the control and lets a panel it opens grow in.
    void click(const std::string& name) {
        const auto found = named(name);
        if (found.empty()) throw std::logic_error("no control " + name);
        // The first match is used, which is why the names of controls have to be unique. The
        // pointer hits whatever lies at that spot, so a covered control does not react.
        runner.click(scenes::MatchPlayer::screenCentre(*found.front()));
        runner.runFor(0.7f);
    }
    void expectEverythingOnScreen(const std::string& state) {
        // Walks what is really drawn in the current state, so a panel is checked only while it is
        // open. Half a pixel of overhang is allowed for rounding.
        for (const engine::UiDrawItem& item : engine::collectDrawList(engine)) {
            const engine::Rect r = item.graphic->rectTransform().screenRect();
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= 720.5f && r.y + r.height <= 1280.5f)
                << state << ": " << item.graphic->gameObject().path();
            // Text must also be readable: a font size below 20 fails even when the label fits.
            if (auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
                EXPECT_GE(text->fontSize, 20) << state << ": " << item.graphic->gameObject().path();
            }
        }
    }

    // Declared before the runner, which is built on it and must be destroyed first.
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 5}};
    engine::HeadlessRunner runner{engine};
};

TEST(TitleScene, NamesEveryObjectAfterItsFieldOrHandlerAndBindsEveryControl) {
    TitleApp app("none");
    EXPECT_EQ(app.engine.activeSceneName(), "title");
    TitleScreen& t = app.title();
    const std::vector<std::pair<std::string, const SceneObject*>> fields{
        {"HomeUI", t.HomeUI.get()},
        {"GameTypeUI", t.GameTypeUI.get()},
        {"PlayerUI", t.PlayerUI.get()},
        {"Logo", t.Logo.get()},
        {"tglCombo", &t.tglCombo->gameObject()},
        {"SettingsUI", t.SettingsUI.get()},
        {"TglSound", &t.TglSound->gameObject()},
        {"TglVibration", &t.TglVibration->gameObject()},
        {"RulesUI", t.RulesUI.get()},
        {"btnClose", t.btnClose.get()},
        {"ExitUI", t.ExitUI.get()},
        {"RateUI", t.RateUI.get()},
    };
    for (const auto& [name, object] : fields) {
        // Stops at an unbound field before its name is read through a null pointer.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->name(), name);
        // A second object of the same name would make the lookup in click() ambiguous.
        EXPECT_EQ(app.named(name).size(), 1u) << name;
    }
    ASSERT_EQ(t.Animations.size(), 2u);
    for (const char* name :
         {"Action_Play", "Action_Settings_Open", "Action_Settings_Close", "Action_Rules_Open", "Action_Rules_Close",
          "Action_Single_Player", "Action_Multi_Player_Open", "Action_Select_Players_2", "Action_Select_Players_3",
          "Action_Select_Players_4", "Action_Back", "Action_Exit_Yes", "Action_Exit_No", "Action_Rate_Yes",
          "Action_Rate_No", "Action_Rate_NeverShow"}) {
        const auto found = app.named(name);
        ASSERT_EQ(found.size(), 1u) << name;
        auto* button = found.front()->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        // Exactly one listener: with none the button would do nothing, and with two a press would
        // be handled twice.
        EXPECT_EQ(button->onClick.persistentListenerCount(), 1u) << name;
    }
    for (const engine::Toggle* toggle : {t.tglCombo.get(), t.TglSound.get(), t.TglVibration.get()})
        EXPECT_EQ(toggle->onValueChanged.persistentListenerCount(), 1u) << toggle->gameObject().name();
    for (const char* shared : {"SoundManager", "KVOHud", "CustomAD", "AdButton", "Analytics", "RemoteConfig"})
        EXPECT_EQ(app.named(shared).size(), 1u) << shared;
    EXPECT_FALSE(KVOHud::Instance->Hud->activeSelf()) << "the title screen starts without the loading overlay";
}

TEST(TitleScene, EveryScreenAndPanelFitsThePortraitScreen) {
    TitleApp app("none");
    app.expectEverythingOnScreen("home");
    // Each panel is closed again before the next is opened, so the following click reaches the
    // home screen and not the panel.
    for (const char* panel : {"Action_Settings_Open", "Action_Rules_Open"}) {
        app.click(panel);
        app.expectEverythingOnScreen(panel);
        app.click(std::string(panel) == "Action_Settings_Open" ? "Action_Settings_Close" : "Action_Rules_Close");
    }
    // Back on the home screen brings up the rate prompt first; declining it leads on to the exit
    // question, and declining that returns to the home screen.
    app.runner.key(engine::KeyCode::Back);
    app.runner.runFor(0.7f);
    app.expectEverythingOnScreen("rate prompt");
    app.click("Action_Rate_No");
    app.expectEverythingOnScreen("exit question");
    app.click("Action_Exit_No");
    app.click("Action_Play");
    app.expectEverythingOnScreen("game type");
    app.click("Action_Multi_Player_Open");
    app.expectEverythingOnScreen("player count");
    // Back goes up one level at a time: player count to game type, then game type to home.
    app.click("Action_Back");
    EXPECT_EQ(app.title().ScreenID, TitleScreen::GameTypeScreen);
    app.click("Action_Back");
    EXPECT_EQ(app.title().ScreenID, TitleScreen::HomeScreen);
    EXPECT_TRUE(app.title().HomeUI->activeSelf());
}

TEST(TitleFlow, SinglePlayerPlaysTheComputerWithComboOnAndTheTitleShowsComboAfterwards) {
    TitleApp app(""); // the advertisements start
    // Consent is answered before the interstitial is awaited. Both are polled, for up to five
    // simulated seconds, because the advertisements need some frames to get that far.
    ASSERT_TRUE(app.runner.runUntil([] { return platform::adsAnswerConsent(true); }, 5.0f));
    ASSERT_TRUE(app.runner.runUntil([] { return platform::adsStatus().interstitial == "loaded"; }, 5.0f));
    app.click("Action_Play");
    EXPECT_EQ(platform::adsStatus().interstitial, "showing") << "the play button shows an interstitial";
    // The interstitial is closed before the next click, and the frame after it gives the app a
    // chance to react to the closing.
    ASSERT_TRUE(platform::adsClose());
    app.runner.frame();
    app.click("Action_Single_Player");
    // The click above also ran 0.7 seconds, enough for the match scene to load and set its
    // instance. The assertion guards the dereference that follows.
    ASSERT_TRUE(Zandri::ZandriManager::Instance);
    Zandri::ZandriManager& match = *Zandri::ZandriManager::Instance;
    // The computer takes a seat of its own, so single player counts as two players.
    EXPECT_EQ(match.NoOfPlayers, 2);
    EXPECT_TRUE(TitleScreen::ISAION);
    EXPECT_TRUE(TitleScreen::ISComboModeOn);
    EXPECT_EQ(match.UIPlayer[1]->txtPlayerName->text, "AI");
    EXPECT_FALSE(KVOHud::Instance->Hud->activeSelf()) << "the match hid the loading overlay";

    app.click("Action_Exit_Open");
    app.click("Action_Exit_Yes");
    // The reloaded title gets the same extra time for its intro as in the constructor.
    app.runner.runFor(0.7f);
    ASSERT_EQ(app.engine.activeSceneIndex(), scenes::kTitleSceneIndex);
    // Leaving the match clears the computer flag, while the combo setting carries over to the new
    // title screen's toggle.
    EXPECT_TRUE(app.title().tglCombo->isOn());
    EXPECT_FALSE(TitleScreen::ISAION);
    // The title scene has now been loaded twice in this process, and its shared objects must not
    // have doubled.
    EXPECT_EQ(app.named("SoundManager").size(), 1u);
    EXPECT_EQ(app.named("CustomAD").size(), 1u);
}

TEST(TitleFlow, TheComputerLevelIsChosenBesideSinglePlayerAndNamesTheComputerSeat) {
    TitleApp app("none");
    app.click("Action_Play");
    ASSERT_EQ(app.title().ScreenID, TitleScreen::GameTypeScreen);
    // Compares sprites, since the highlight is how a level shows that it is chosen. Button and
    // title are looked up on each call, so the lambda still works after the title scene has been
    // reloaded.
    const auto selected = [&](int level) {
        const auto* image =
            app.named("Action_Computer_Level_" + std::to_string(level)).front()->getComponent<engine::Image>();
        return image->sprite == app.title().LevelSelectedSprite;
    };
    EXPECT_TRUE(selected(1)) << "Normal until a level is chosen";
    EXPECT_FALSE(selected(0) || selected(2));
    app.click("Action_Computer_Level_2");
    EXPECT_EQ(app.title().ScreenID, TitleScreen::GameTypeScreen) << "choosing a level is not a step of its own";
    EXPECT_TRUE(selected(2));
    EXPECT_FALSE(selected(1));
    // The choice is stored at the click, before any match starts. The default of -1 keeps a
    // missing key apart from a stored level 0.
    EXPECT_EQ(app.engine.prefs().getInt(TitleScreen::ComputerLevelKey, -1), 2);
    app.click("Action_Single_Player");
    ASSERT_TRUE(Zandri::ZandriManager::Instance);
    Zandri::ZandriManager& match = *Zandri::ZandriManager::Instance;
    EXPECT_EQ(match.UIPlayer[1]->txtPlayerName->text, "AI (Hard)");
    EXPECT_EQ(match.UIPlayer[0]->txtPlayerName->text, "Player 1");
    const auto events = platform::recordedAnalyticsEvents();
    ASSERT_FALSE(events.empty());
    // Compares the whole record, so an added, missing or changed parameter fails as well as a
    // wrong event name.
    EXPECT_EQ(events.back(), (platform::AnalyticsRecord{"Game_Select", {{"Type", "AI"}, {"No_Of_Player", "2"}}}))
        << "the event keeps its parameters";

    // Back on the title screen (as after a restart of the app) the stored
    // level is shown again.
    TitleScreen::AILevel = Zandri::rules::Level::Normal;
    app.click("Action_Exit_Open");
    app.click("Action_Exit_Yes");
    app.runner.runFor(0.7f);
    ASSERT_EQ(app.engine.activeSceneIndex(), scenes::kTitleSceneIndex);
    // AILevel was put back to Normal before leaving the match, so Hard can only have come from the
    // stored preference.
    EXPECT_EQ(TitleScreen::AILevel, Zandri::rules::Level::Hard);
    EXPECT_TRUE(selected(2));
}

TEST(TitleFlow, ThreePlayersStartAThreeSeatMatchWithoutTheComputer) {
    TitleScreen::ISAION = true; // as a single-player match leaves it
    TitleApp app("none");
    app.click("Action_Play");
    app.click("Action_Multi_Player_Open");
    app.click("Action_Select_Players_3");
    ASSERT_TRUE(Zandri::ZandriManager::Instance);
    Zandri::ZandriManager& match = *Zandri::ZandriManager::Instance;
    EXPECT_EQ(match.NoOfPlayers, 3);
    EXPECT_FALSE(TitleScreen::ISAION);
    // The scene has panels for four seats: 0 to 2 must show and seat 3 must stay hidden.
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(match.UIPlayer[static_cast<std::size_t>(seat)]->Parent->activeSelf(), seat < 3) << seat;
    }
    EXPECT_EQ(match.UIPlayer[1]->txtPlayerName->text, "Player 2");
    const auto events = platform::recordedAnalyticsEvents();
    // Needed before the index below: size() is unsigned, so subtracting 2 from a shorter list
    // would wrap to a huge index.
    ASSERT_GE(events.size(), 2u);
    // The last two events are checked in order: opening the player choice is recorded before the
    // choice itself.
    EXPECT_EQ(events[events.size() - 2], (platform::AnalyticsRecord{"Open_Multiplayer", {}}));
    EXPECT_EQ(events.back(),
              (platform::AnalyticsRecord{"Game_Select", {{"Type", "Multiplayer"}, {"No_Of_Player", "3"}}}));
}

} // namespace
