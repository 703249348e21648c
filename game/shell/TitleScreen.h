#pragma once
// The title screen: the intro, the choice between a match against the
// computer and a match for two to four people on one device, the combo-mode
// switch, settings, rules, the rate prompt and the exit question.
//
// It also carries the match options: three process-wide settings that the
// title screen writes when a mode is chosen and the match reads when it
// starts. They live for the whole process, so a restart of the match repeats
// the same mode.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/rules/Computer.h"
#include "game/rules/Statistics.h"

class TitleScreen : public engine::Component {
    ENGINE_COMPONENT(TitleScreen)
public:
    // ---- match options ---------------------------------------------------
    // A turn completing two or more ranked lines scores their sum times their number.
    static inline bool ISComboModeOn = false;
    // Number of seats of the next match, 2 to 4.
    static inline int NoOfPlayers = 2;
    // The computer plays seat 1.
    static inline bool ISAION = true;
    // How strongly the computer plays; read from the preference store
    // (ComputerLevelKey) when the title screen starts, changed by its level
    // selector.
    static inline Zandri::rules::Level AILevel = Zandri::rules::Level::Normal;

    // ---- screens (ScreenID) ----------------------------------------------
    static constexpr std::int32_t HomeScreen = 0;
    static constexpr std::int32_t GameTypeScreen = 1;
    static constexpr std::int32_t PlayerCountScreen = 2;

    // Stored preference keys (plain store, integers).
    static constexpr const char* FirstLoadKey = "FirstLoad";
    static constexpr const char* RateNeverShowKey = "RateNeverShow";
    // The computer's level: 0 Easy, 1 Normal (the default), 2 Hard.
    static constexpr const char* ComputerLevelKey = "ComputerLevel";
    // The store listing page that the rate prompt opens.
    static constexpr const char* StoreListingUrl = "https://store.example.com/apps/zandri";

    // Intro timing, in seconds of game time.
    static constexpr float IntroGrowDuration = 0.4f;
    static constexpr float IntroStagger = 0.2f;
    static constexpr float IntroHomeWait = 1.0f;
    static constexpr float IntroRulesWait = 3.0f;
    static constexpr float LogoRegrowDuration = 0.2f;

    // ---- scene data --------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> Animations; // intro elements, in pop-in order
    std::int32_t ScreenID = HomeScreen;                       // set by the title screen itself
    engine::Ref<engine::SceneObject> HomeUI;
    engine::Ref<engine::SceneObject> GameTypeUI;
    engine::Ref<engine::SceneObject> PlayerUI;
    engine::Ref<engine::SceneObject> Logo;
    engine::Ref<engine::Toggle> tglCombo;
    engine::Ref<engine::SceneObject> SettingsUI;
    engine::Ref<engine::Toggle> TglSound;
    engine::Ref<engine::Toggle> TglVibration;
    // The music switch beside the sound switch.
    engine::Ref<engine::Toggle> TglMusic;
    engine::Ref<engine::SceneObject> RulesUI;
    engine::Ref<engine::SceneObject> btnClose;
    engine::Ref<engine::SceneObject> ExitUI;
    engine::Ref<engine::SceneObject> RateUI;
    // The computer-level selector beside the single-player control: one
    // button image per level (Easy, Normal, Hard); the chosen one shows
    // LevelSelectedSprite, the others LevelIdleSprite.
    std::vector<engine::Ref<engine::Image>> LevelButtons;
    engine::SpritePtr LevelSelectedSprite;
    engine::SpritePtr LevelIdleSprite;
    // Shown on the home screen while an interrupted match is saved.
    engine::Ref<engine::SceneObject> ContinueButton;
    // The statistics panel, one text per mode (in rules::kAllStatsModes
    // order), and the question before a reset.
    engine::Ref<engine::SceneObject> StatisticsUI;
    std::vector<engine::Ref<engine::Text>> StatisticsRows;
    engine::Ref<engine::SceneObject> StatisticsResetUI;

    // ---- handlers, bound by the scene -------------------------------------
    void Action_Play();
    void Action_Play_Back();
    void Action_Single_Player();
    void Action_Multi_Player_Open();
    void Action_Multi_Player_Close();
    void Action_Select_Players(int player);
    void Action_Back();
    void Action_ComboMode();
    void Action_Settings_Open();
    void Action_Settings_Close();
    void Action_Sound_Vibration();
    // The music switch changed: tap sound; the music follows it, stored.
    void Action_Music();
    void Action_Rules_Open();
    void Action_Rules_Close();
    void Action_Exit_Yes();
    void Action_Exit_No();
    void Action_Rate_Yes();
    void Action_Rate_No();
    void Action_Rate_NeverShow();
    // Chooses the computer's level (0 Easy, 1 Normal, 2 Hard) for the next
    // single-player match and stores it; it adds no step to the mode choice.
    void Action_Computer_Level(int level);

    // The level kept in the preference store; Normal when none is stored or
    // the stored number is not a level.
    static Zandri::rules::Level StoredComputerLevel(const engine::PreferenceStore& prefs);
    // Takes up the saved match. One that cannot be read, is of another
    // version or does not add up is dropped with a short notice instead.
    void Action_Continue();
    void Action_Statistics_Open();
    void Action_Statistics_Close();
    // Reset asks first; Yes empties every mode's record.
    void Action_Statistics_Reset();
    void Action_Statistics_Reset_Yes();
    void Action_Statistics_Reset_No();
    // The lines shown for one mode's record.
    static std::string StatisticsText(Zandri::rules::StatsMode mode, const Zandri::rules::ModeStatistics& stats);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine Intro();
    // The back navigation shared by the back button and the device's back
    // key; only the button plays the tap sound on the home screen.
    void goBack(bool tapSoundOnHome);
    // The device's back key: the topmost open panel closes first; with none
    // open the key goes back as the back button does.
    void backKeyPressed();
    void loadMatch();
    void showComputerLevel();
    void showStatistics();
    // Whether Continue is offered: a saved match exists.
    void refreshContinue();
};
