// The device's back key on every screen of the real scenes: it closes the
// topmost open panel first, leaves a full-screen advertisement to its own close
// control, and only with nothing open applies the screen's own rule (title:
// one screen back or the rate prompt; match: the exit question; winner
// screen: the main menu; standalone scenes: the title screen).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "game/kvo/PlayerPrefsX.h"
#include "game/match/ZandriManager.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/MyAdManager.h"
#include "game/shell/ProcessState.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"
#include "platform/control.h"
#include "scenes/MatchPlayer.h"
#include "scenes/MatchScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TitleScene.h"

namespace {

using engine::SceneObject;

// One run of the app with every scene registered; no remote configuration,
// so no advertisement is requested unless a test starts the ads itself.
class App {
public:
    App() {
        Zandri::ResetProcessState();
        ADMOBCONSTANT::IsShowBanner = false; // its strip would sit over the match's hand tray
        platform::PlatformOptions options;
        options.remoteConfigSource = "none";
        platform::configure(options);
        engine.prefs().setInt(TitleScreen::FirstLoadKey, 1);
        registerGameScenes(engine);
    }
    ~App() {
        engine.time().setTimeScale(1);
        Zandri::ResetProcessState();
        platform::configure({});
    }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    void load(int scene) {
        runner.loadScene(scene);
        runner.runFor(0.7f); // the title's intro has shown the home screen
    }
    TitleScreen& title() {
        auto* t = engine.findObjectOfType<TitleScreen>();
        if (t == nullptr) throw std::logic_error("the title scene is not loaded");
        return *t;
    }
    Zandri::ZandriManager& match() { return Zandri::ZandriManager::Instance.checked(); }
    bool shown(const std::string& name) { return engine.find(name) != nullptr; }
    // The key pressed and released, then a frame for a requested scene load.
    void back() {
        runner.key(engine::KeyCode::Back);
        runner.runFor(0.1f);
    }
    // Starts the ads as the online-services chain would and waits until an
    // interstitial is ready to show.
    void startAdsWithAnInterstitial() {
        MyAdManager::Instance().Init();
        ASSERT_TRUE(runner.runUntil([] { return platform::adsAnswerConsent(true); }, 5.0f));
        ASSERT_TRUE(runner.runUntil([] { return platform::adsStatus().interstitial == "loaded"; }, 5.0f));
    }

    engine::Engine engine{engine::EngineOptions{{720, 1280}, 4}};
    engine::HeadlessRunner runner{engine};
};

struct BackCase {
    const char* title;
    int scene;
    std::function<void(App&)> before; // opens panels or screens
    std::vector<const char*> shownAfter;
    std::vector<const char*> hiddenAfter;
    int sceneAfter;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.title; }

void titleSettings(App& a) { a.title().Action_Settings_Open(); }
void titleRules(App& a) { a.title().Action_Rules_Open(); }
void matchSettings(App& a) { a.match().Action_Settings_Open(); }
void matchRules(App& a) { a.match().Action_Rules_Open(); }
void matchExit(App& a) { a.match().Action_Exit_Open(); }

const BackCase kCases[] = {
    // The title screen.
    {"title_home_nothing_open", 0, nullptr, {"HomeUI", "RateUI"}, {"ExitUI"}, 0},
    {"title_settings_open", 0, titleSettings, {"HomeUI"}, {"SettingsUI", "RateUI", "ExitUI"}, 0},
    {"title_rules_over_settings",
     0,
     [](App& a) {
         titleSettings(a);
         titleRules(a); // as the first start's rules open over whatever is open
     },
     {"SettingsUI"},
     {"RulesUI", "RateUI"},
     0},
    {"title_rate_prompt_open", 0, [](App& a) { a.back(); }, {"HomeUI"}, {"RateUI", "ExitUI"}, 0},
    {"title_exit_question_open",
     0,
     [](App& a) {
         a.back();
         a.title().Action_Rate_No();
     },
     {"HomeUI"},
     {"ExitUI", "RateUI"},
     0},
    {"title_game_type_settings_open",
     0,
     [](App& a) {
         a.title().Action_Play();
         titleSettings(a);
     },
     {"GameTypeUI", "btnClose"},
     {"SettingsUI", "HomeUI"},
     0},
    {"title_game_type_nothing_open", 0, [](App& a) { a.title().Action_Play(); }, {"HomeUI"}, {"GameTypeUI"}, 0},
    // The match.
    {"match_nothing_open", 1, nullptr, {"ExitUI"}, {"SettingsUI", "RulesUI"}, 1},
    {"match_settings_open", 1, matchSettings, {}, {"SettingsUI", "ExitUI"}, 1},
    {"match_rules_open", 1, matchRules, {}, {"RulesUI", "ExitUI"}, 1},
    {"match_exit_question_open", 1, matchExit, {}, {"ExitUI"}, 1},
    {"match_exit_question_over_settings",
     1,
     [](App& a) {
         matchSettings(a);
         matchExit(a);
     },
     {"SettingsUI"},
     {"ExitUI"},
     1},
    {"match_reward_offer_open", 1, [](App& a) { a.match().Action_Open_Video_Ad(); }, {}, {"RewardAdUI", "ExitUI"}, 1},
    {"match_winner_screen", 1, [](App& a) { a.match().ShowWinnerScreen(); }, {"HomeUI"}, {}, 0},
    {"match_winner_screen_over_settings",
     1,
     [](App& a) {
         matchSettings(a);
         a.match().ShowWinnerScreen();
     },
     {"HomeUI"},
     {},
     0},
    // The standalone scenes.
    {"teenpatti", 2, nullptr, {"HomeUI"}, {}, 0},
    {"dominoes", 3, nullptr, {"HomeUI"}, {}, 0},
    {"inventory", 4, nullptr, {"HomeUI"}, {}, 0},
    {"dicetrack", 5, nullptr, {"HomeUI"}, {}, 0},
};

class BackKeyTable : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKeyTable, ClosesTheTopmostThingFirst) {
    const BackCase& c = GetParam();
    App app;
    app.load(c.scene);
    if (c.before) c.before(app);
    app.runner.runFor(0.7f); // panels have grown in

    app.back();
    if (c.sceneAfter != c.scene) app.runner.runFor(0.7f); // the title's intro after a load

    EXPECT_EQ(app.engine.activeSceneIndex(), c.sceneAfter);
    for (const char* name : c.shownAfter) EXPECT_TRUE(app.shown(name)) << name << " should be shown";
    for (const char* name : c.hiddenAfter) EXPECT_FALSE(app.shown(name)) << name << " should be hidden";
    EXPECT_EQ(app.engine.time().timeScale(), 1.0f) << "nothing is left paused";
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyTable, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.title); });

TEST(BackKey, AnInterstitialOnTheTitleScreenKeepsTheKeyUntilItIsClosed) {
    App app;
    app.load(0);
    app.startAdsWithAnInterstitial();
    app.title().Action_Play(); // shows the interstitial over the game-type screen
    ASSERT_EQ(platform::adsStatus().interstitial, "showing");

    app.back();
    EXPECT_EQ(app.title().ScreenID, TitleScreen::GameTypeScreen) << "the menu under the ad did not change";
    EXPECT_TRUE(app.shown("GameTypeUI"));
    EXPECT_EQ(platform::adsStatus().interstitial, "showing") << "the ad is closed by its own control only";

    ASSERT_TRUE(platform::adsClose());
    app.back();
    EXPECT_EQ(app.title().ScreenID, TitleScreen::HomeScreen);
}

TEST(BackKey, AnInterstitialOverTheWinnerScreenKeepsTheKeyUntilItIsClosed) {
    App app;
    app.load(0);
    app.startAdsWithAnInterstitial();
    app.load(scenes::kMatchSceneIndex);
    ASSERT_EQ(platform::adsStatus().interstitial, "loaded");
    app.match().ShowWinnerScreen();
    ASSERT_EQ(platform::adsStatus().interstitial, "showing");

    app.back();
    EXPECT_EQ(app.engine.activeSceneIndex(), scenes::kMatchSceneIndex);
    ASSERT_TRUE(platform::adsClose());
    app.back();
    EXPECT_EQ(app.engine.activeSceneIndex(), scenes::kTitleSceneIndex);
}

TEST(BackKey, TheStandaloneScenesHaveABackControlToTheTitle) {
    for (int scene = 2; scene <= 5; ++scene) {
        SCOPED_TRACE(scene);
        App app;
        app.load(scene);
        SceneObject* control = app.engine.find("Action_Back");
        ASSERT_NE(control, nullptr);
        app.runner.click(scenes::MatchPlayer::screenCentre(*control));
        app.runner.frame();
        EXPECT_EQ(app.engine.activeSceneIndex(), scenes::kTitleSceneIndex);
    }
}

} // namespace
