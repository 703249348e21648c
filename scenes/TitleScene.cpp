/*
 * Builds the title scene as a tree of objects on one canvas and binds its controls to a
 * TitleScreen component. buildTitleScene creates that component before any screen or panel,
 * because buildScreens and buildPanels need a reference to it for their click and change
 * listeners. Both return a struct of handles, which buildTitleScene then copies into the
 * component's fields, so those fields are still unset while the builders run. The home, game-type
 * and player-count screens cover the same area and start switched off, while the logo and card fan
 * stay active at zero scale.
 */
#include "scenes/TitleScene.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "game/services/Analytics.h"
#include "game/services/CustomAD.h"
#include "game/services/ImageResizer.h"
#include "game/services/RemoteConfig.h"
#include "game/rules/Statistics.h"
#include "game/shell/KVOHud.h"
#include "game/shell/TitleScreen.h"
#include "scenes/CardDeck.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/ShellObjects.h"
#include "scenes/ShellPanels.h"
#include "scenes/Wiring.h"

namespace scenes {

using namespace engine;

namespace {

// Carries the handles from buildScreens to buildTitleScene, which copies each one into the
// TitleScreen field of the same name.
struct Screens {
    Ref<SceneObject> HomeUI, GameTypeUI, PlayerUI, btnClose, ContinueButton;
    Ref<Toggle> tglCombo;
    // The position in this list is the level number passed to Action_Computer_Level, 0 to 2.
    std::vector<Ref<Image>> LevelButtons;
};

// Does the same for buildPanels. For the rate and statistics panels the handle is the parent of
// the object modalPanel returns, not that object itself.
struct Panels {
    Ref<SceneObject> SettingsUI, RulesUI, ExitUI, RateUI, StatisticsUI, StatisticsResetUI;
    // One text per mode, in the order of kAllStatsModes; whoever fills them must walk the modes in
    // that same order.
    std::vector<Ref<Text>> StatisticsRows;
    Ref<Toggle> TglSound, TglMusic, TglVibration;
};

// An intro element: it starts collapsed and the intro grows it.
SceneObject& introElement(SceneObject& object) {
    // The object is collapsed, not deactivated, so it stays active while nothing of it can be
    // seen. Returning the same object lets a builder end with this call.
    object.setLocalScale({0, 0, 0});
    return object;
}

// Anchored to the top edge, so the plate keeps its distance from the top whatever the canvas
// height. Inside the 250 px plate, the title covers y -37 to 93 and the subtitle -97 to -47 about
// the centre, which leaves 10 px between the two lines.
SceneObject& buildLogo(Engine& engine, SceneObject& canvas) {
    SceneObject& logo = uiObject(engine, "Logo", canvas, {0, -250}, {600, 250}, anchor::top);
    addImage(logo, sceneSprite(engine, "ui_logo_plate"), {.color = style::seatFill});
    textObject(engine, "Title", logo, {0, 28}, {560, 130}, "ZANDRI",
               {.fontSize = 112, .bold = true, .color = style::accent});
    textObject(engine, "Subtitle", logo, {0, -72}, {560, 50}, "THE BOARD CARD GAME",
               {.fontSize = 30, .bold = true, .color = style::scoreText});
    return introElement(logo);
}

// Lays out three cards 96 px apart, at x -96, 0 and 96. Each is 120 px wide, so neighbours overlap
// by 24 px before they are tilted, and the row spans 312 px of the 380 px fan.
SceneObject& buildCardFan(Engine& engine, SceneObject& canvas) {
    SceneObject& fan = uiObject(engine, "CardFan", canvas, {0, 120}, {380, 220});
    const std::pair<const char*, float> cards[] = {{"card_A_Spades", 14}, {"card_K_Heart", 0}, {"card_Q_Diamond", -14}};
    float x = -96;
    for (const auto& [sprite, angle] : cards) {
        // The upright middle card is lifted by 12 px to give the fan its arch. Comparing the angle
        // with 0 exactly works because the angles are literals from the table above, not computed
        // values.
        Image& card = imageObject(engine, "Card", fan, {x, angle == 0 ? 12.0f : 0.0f}, {120, 166}, sprite);
        card.gameObject().setLocalEulerAngles({0, 0, angle});
        x += 96;
    }
    return introElement(fan);
}

// A wide button with a main label and a smaller line under it.
Button& choiceButton(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, std::string label,
                     std::string detail, std::string_view sprite) {
    // No label goes into the button's own style, since the two texts below replace it. In the 140
    // px height the main label covers y -10 to 50 and the detail -52 to -12, so the lines stay 2
    // px apart.
    Button& button = buttonObject(engine, std::move(name), parent, offset, {500, 140}, {.sprite = sprite});
    textObject(engine, "Label", button.gameObject(), {0, 20}, {460, 60}, std::move(label),
               {.fontSize = 44, .bold = true, .color = style::buttonText});
    textObject(engine, "Detail", button.gameObject(), {0, -32}, {460, 40}, std::move(detail),
               {.fontSize = 26, .color = style::buttonText});
    return button;
}

// A round icon button with its caption beneath.
Button& iconButton(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, std::string_view sprite,
                   std::string caption) {
    Button& button = buttonObject(engine, std::move(name), parent, offset, {120, 120}, {.sprite = sprite});
    // The caption is a child of the parent, not of the button, so hiding the button alone would
    // leave its caption on screen. The 88 px drop is half the button (60), half the caption (20)
    // and a gap of 8.
    textObject(engine, "Caption", parent, {offset.x, offset.y - 88}, {180, 40}, std::move(caption),
               {.fontSize = 26, .bold = true, .color = style::buttonText});
    return button;
}

// Builds the three screens and the back control. The title is used here only as the target of
// listeners and for its combo-mode value; none of its handlers is called while building.
Screens buildScreens(Engine& engine, SceneObject& canvas, TitleScreen& title) {
    Screens s;
    using T = TitleScreen;

    SceneObject& home = stretchObject(engine, "HomeUI", canvas);
    bindClick(buttonObject(engine, "Action_Play", home, {0, -160}, {420, 140},
                           {.label = "PLAY", .sprite = "ui_button_green", .fontSize = 60}),
              title, &T::Action_Play);
    // Offered while an interrupted match is saved; the title screen shows it.
    Button& resume = buttonObject(engine, "Action_Continue", home, {0, -30}, {360, 84},
                                  {.label = "Continue", .sprite = "ui_button_blue", .fontSize = 40});
    bindClick(resume, title, &T::Action_Continue);
    // Hiding it moves nothing else, because positions are fixed: Continue covers y -72 to 12 about
    // the centre and Play starts below it at -90, so its place simply stays empty.
    resume.gameObject().setActive(false);
    s.ContinueButton = &resume.gameObject();
    bindClick(iconButton(engine, "Action_Settings_Open", home, {-200, -350}, "ui_icon_settings", "Settings"), title,
              &T::Action_Settings_Open);
    bindClick(iconButton(engine, "Action_Statistics_Open", home, {0, -350}, "ui_icon_stats", "Statistics"), title,
              &T::Action_Statistics_Open);
    bindClick(iconButton(engine, "Action_Rules_Open", home, {200, -350}, "ui_icon_rules", "Rules"), title,
              &T::Action_Rules_Open);
    home.setActive(false); // shown by the intro
    s.HomeUI = &home;

    SceneObject& gameType = stretchObject(engine, "GameTypeUI", canvas);
    textObject(engine, "Heading", gameType, {0, -40}, {600, 60}, "Choose a mode",
               {.fontSize = 40, .bold = true, .color = style::buttonText});
    bindClick(choiceButton(engine, "Action_Single_Player", gameType, {0, -180}, "Single Player",
                           "You against the computer", "ui_button_green"),
              title, &T::Action_Single_Player);
    // The computer's level, chosen beside the single-player control; tapping
    // single player still starts the match at once.
    const char* levels[] = {"Easy", "Normal", "Hard"};
    // The x offset is (level - 1) * 170, giving -170, 0 and 170 with 10 px between the 160 px
    // buttons. The row covers y -324 to -260 and fits between the single-player button, which ends
    // at -250, and the multiplayer button, which starts at -340.
    for (int level = 0; level < 3; ++level) {
        Button& button = buttonObject(
            engine, "Action_Computer_Level_" + std::to_string(level), gameType,
            {static_cast<float>(level - 1) * 170, -292}, {160, 64},
            {.label = levels[static_cast<std::size_t>(level)], .sprite = "ui_button_plain", .fontSize = 28});
        // bindClick accepts only handlers without arguments, so the level is captured by value
        // here. Capturing it by reference would leave the listener with a dead loop variable. The
        // checked handle keeps the same rule as bindClick: a click after the title screen is gone
        // does nothing.
        button.onClick.addPersistentListener([target = Ref<TitleScreen>(&title), level] {
            if (TitleScreen* t = target.get()) t->Action_Computer_Level(level);
        });
        // The image is kept, not the button, because the level choice is shown by the two sprites
        // handed to the title screen in buildTitleScene.
        s.LevelButtons.emplace_back(button.gameObject().getComponent<Image>());
    }
    bindClick(choiceButton(engine, "Action_Multi_Player_Open", gameType, {0, -410}, "Multiplayer",
                           "2 to 4 players on one device", "ui_button_blue"),
              title, &T::Action_Multi_Player_Open);
    gameType.setActive(false);
    s.GameTypeUI = &gameType;

    SceneObject& players = stretchObject(engine, "PlayerUI", canvas);
    textObject(engine, "Title", players, {0, -200}, {600, 90}, "Multiplayer",
               {.fontSize = 72, .bold = true, .color = style::accent}, anchor::top);
    textObject(engine, "Hint", players, {0, -280}, {600, 44}, "Pass the device on at every turn",
               {.fontSize = 28, .color = style::scoreText}, anchor::top);
    textObject(engine, "Question", players, {0, -40}, {600, 60}, "How many players?",
               {.fontSize = 40, .bold = true, .color = style::buttonText});
    // Counts 2, 3 and 4 go to x -200, 0 and 200 through (count - 3) * 200. A different range needs
    // a new middle value as well, or the row is no longer centred.
    for (int count = 2; count <= 4; ++count) {
        const float x = static_cast<float>(count - 3) * 200;
        Button& button = buttonObject(engine, "Action_Select_Players_" + std::to_string(count), players, {x, -190},
                                      {170, 170}, {.sprite = "ui_button_blue"});
        textObject(engine, "Count", button.gameObject(), {0, 16}, {150, 100}, std::to_string(count),
                   {.fontSize = 84, .bold = true, .color = style::buttonText});
        textObject(engine, "Label", button.gameObject(), {0, -52}, {150, 36}, "players",
                   {.fontSize = 24, .color = style::buttonText});
        // The count is captured by value for the same reason as the level above, and it is the
        // real number of players, not an index from zero.
        button.onClick.addPersistentListener([target = Ref<TitleScreen>(&title), count] {
            if (TitleScreen* t = target.get()) t->Action_Select_Players(count);
        });
    }
    // The starting state is read from a static member, so it doesn't depend on this TitleScreen
    // object. It is set before the listener is added below, so setting it can't call
    // Action_ComboMode.
    Toggle& combo = toggleObject(engine, "tglCombo", players, {0, -380},
                                 {.label = "Combo mode", .isOn = TitleScreen::ISComboModeOn});
    bindChange(combo, title, &T::Action_ComboMode);
    textObject(engine, "ComboHint", players, {0, -460}, {600, 70},
               "A card that completes several lines scores their sum times their number.",
               {.fontSize = 24, .color = style::scoreText});
    players.setActive(false);
    s.PlayerUI = &players;
    s.tglCombo = &combo;

    // The back control of the game-type and player-count screens. The
    // object the title screen shows and hides is "btnClose"; the button in
    // it is named after its handler.
    SceneObject& back = uiObject(engine, "btnClose", canvas, {70, -70}, {100, 100}, {0, 1});
    // The surrounding object is anchored to the top-left corner with its centre 70 px in from both
    // edges. This button is 96 px of its 100 px, which leaves about 22 px to each edge.
    bindClick(buttonObject(engine, "Action_Back", back, {0, 0}, {96, 96},
                           {.label = "\u2190", .sprite = "ui_button_blue", .fontSize = 56}),
              title, &T::Action_Back);
    back.setActive(false);
    s.btnClose = &back;
    return s;
}

// Builds the panels and binds their buttons. The title's own panel and toggle fields are filled
// only after this returns, so changing a bound toggle in here would run its handler before those
// fields are set.
Panels buildPanels(Engine& engine, SceneObject& canvas, TitleScreen& title) {
    Panels p;
    using T = TitleScreen;

    // The shared builder is not given the title screen, so it can't bind anything to it. Each
    // control it returns has to be bound below or it does nothing on this scene.
    const SettingsAndRules shared = buildSettingsAndRules(engine, canvas);
    p.TglSound = shared.TglSound;
    p.TglMusic = shared.TglMusic;
    p.TglVibration = shared.TglVibration;
    // Sound and vibration share one handler. bindChange drops the new value and doesn't say which
    // toggle changed, so the handler can't learn either from the call itself.
    bindChange(*p.TglSound, title, &T::Action_Sound_Vibration);
    bindChange(*p.TglMusic, title, &T::Action_Music);
    bindChange(*p.TglVibration, title, &T::Action_Sound_Vibration);
    bindClick(*shared.settingsDone, title, &T::Action_Settings_Close);
    p.SettingsUI = shared.SettingsUI;
    bindClick(*shared.rulesDone, title, &T::Action_Rules_Close);
    p.RulesUI = shared.RulesUI;

    SceneObject& rate = modalPanel(engine, "RateUI", canvas, {580, 560}, "Enjoying Zandri?");
    panelText(engine, rate, {0, 110}, {500, 90}, "A rating in the store helps other players find the game.", 28);
    bindClick(buttonObject(engine, "Action_Rate_Yes", rate, {0, -10}, {380, 88},
                           {.label = "Rate now", .sprite = "ui_button_green"}),
              title, &T::Action_Rate_Yes);
    bindClick(buttonObject(engine, "Action_Rate_No", rate, {0, -112}, {380, 80},
                           {.label = "Later", .sprite = "ui_button_blue"}),
              title, &T::Action_Rate_No);
    bindClick(buttonObject(engine, "Action_Rate_NeverShow", rate, {0, -210}, {380, 64},
                           {.label = "Don't ask again", .sprite = "ui_button_plain", .fontSize = 26}),
              title, &T::Action_Rate_NeverShow);
    // Keeping the panel itself would leave its parent out whenever the title screen shows or hides
    // it.
    p.RateUI = rate.parent();

    // The first name and label pair is the answer that leaves, the second the one that stays.
    // Binding goes through the returned handles, so the object names play no part in it.
    const QuestionPanel quit = buildQuestionPanel(engine, canvas, "ExitUI", "Quit Game?",
                                                  "Do you really want to leave?", {"Action_Exit_Yes", "Quit"},
                                                  {"Action_Exit_No", "Stay"});
    bindClick(*quit.yes, title, &T::Action_Exit_Yes);
    bindClick(*quit.no, title, &T::Action_Exit_No);
    p.ExitUI = quit.panel;

    // One block of lines per mode, against the computer first.
    SceneObject& stats = modalPanel(engine, "StatisticsUI", canvas, {660, 1080}, "Statistics");
    // Rows are 124 px high with 8 px between them, and there is room for six. The sixth is centred
    // at 380 - 5 * 132 = -280 and ends at -342, above the buttons, whose top edge is at -418. A
    // seventh would reach down to -474 and run into them, so adding modes may mean a smaller row
    // height.
    constexpr float kRowHeight = 132;
    float y = 380;
    for (Zandri::rules::StatsMode mode : Zandri::rules::kAllStatsModes) {
        // The row starts with the text for a default-constructed record, so it has its full
        // wording before any real figures are put in.
        Text& row = panelText(engine, stats, {0, y}, {600, kRowHeight - 8},
                              TitleScreen::StatisticsText(mode, Zandri::rules::ModeStatistics{}), 24,
                              Alignment::UpperLeft);
        // Naming the row after its mode's key, not its position, keeps the name the same when the
        // modes are reordered.
        row.gameObject().setName("Statistics_" + Zandri::rules::statsModeKey(mode));
        p.StatisticsRows.emplace_back(&row);
        y -= kRowHeight;
    }
    bindClick(buttonObject(engine, "Action_Statistics_Reset", stats, {-150, -460}, {240, 84},
                           {.label = "Reset", .sprite = "ui_button_red"}),
              title, &T::Action_Statistics_Reset);
    bindClick(buttonObject(engine, "Action_Statistics_Close", stats, {150, -460}, {240, 84},
                           {.label = "Done", .sprite = "ui_button_green"}),
              title, &T::Action_Statistics_Close);
    p.StatisticsUI = stats.parent();

    // Clearing takes two steps with separate handlers: Reset on the statistics panel calls
    // Action_Statistics_Reset, and only the answer given here calls Action_Statistics_Reset_Yes or
    // Action_Statistics_Reset_No.
    const QuestionPanel resetQuestion = buildQuestionPanel(
        engine, canvas, "StatisticsResetUI", "Reset statistics?", "Every mode's record is cleared.",
        {"Action_Statistics_Reset_Yes", "Reset"}, {"Action_Statistics_Reset_No", "Keep"});
    bindClick(*resetQuestion.yes, title, &T::Action_Statistics_Reset_Yes);
    bindClick(*resetQuestion.no, title, &T::Action_Statistics_Reset_No);
    p.StatisticsResetUI = resetQuestion.panel;
    return p;
}

// The house advertisement on a canvas of its own: the CustomAD object
// survives scene loads together with its button, which it shows on the title
// scene only once a house advertisement is loaded.
void addHouseAdvertisement(Engine& engine) {
    // This is a root object, not a child of the title canvas, so it doesn't share that canvas's
    // lifetime. It therefore needs its own RectTransform and Canvas, with a sorting order to place
    // it among the others.
    SceneObject& root = engine.createObject("CustomAD");
    root.addComponent<RectTransform>();
    root.addComponent<Canvas>().sortingOrder = kHouseAdSortingOrder;
    SceneObject& frame = uiObject(engine, "AdFrame", root, {270, 330}, {150, 150}, anchor::bottom);
    SceneObject& buttonObject_ = stretchObject(engine, "AdButton", frame);
    // The picture is what the player taps, so it is made a raycast target explicitly.
    Image& picture = addImage(buttonObject_, sceneSprite(engine, "ui_house_ad"), {.raycastTarget = true});
    Button& button = buttonObject_.addComponent<Button>();
    // The button is assembled by hand here and not by buttonObject, so its graphic has to be
    // assigned as well.
    button.targetGraphic = &picture;
    buttonObject_.addComponent<ImageResizer>();
    // Only the button is switched off. The root stays active, and with it the CustomAD component
    // that later has to show the button.
    buttonObject_.setActive(false);
    // AdButton is assigned after addComponent has returned, so the component's constructor can't
    // use it.
    root.addComponent<CustomAD>().AdButton = &button;
}

} // namespace

void buildTitleScene(Engine& engine) {
    // Hooks run in creation order: the process-wide objects first, then the
    // analytics facade (enabled before anything records) and the
    // online-services chain; the title screen's intro starts with the first
    // frame, once everything is in place.
    addSoundManager(engine);
    // Nothing that creates a root object may come between this call and the lookup below, which
    // takes the last root to be the overlay. With another root in last place the lookup would find
    // no KVOHud, do nothing, and leave the overlay as it was built.
    addLoadingOverlay(engine);
    // The overlay is shown by the mode choice; the title screen starts
    // without it.
    if (auto* overlay = engine.roots().back()->getComponent<KVOHud>(); overlay && overlay->Hud)
        overlay->Hud->setActive(false);
    addSaveNotice(engine);
    addHouseAdvertisement(engine);
    engine.createObject("Analytics").addComponent<Analytics>();
    engine.createObject("RemoteConfig").addComponent<RemoteConfig>();

    SceneObject& canvas = tableCanvas(engine, "TitleCanvas");

    SceneObject& controller = engine.createObject("TitleScreen");
    // Created before the screens and panels because every listener they add takes a handle to this
    // component.
    auto& title = controller.addComponent<TitleScreen>();

    SceneObject& logo = buildLogo(engine, canvas);
    SceneObject& fan = buildCardFan(engine, canvas);
    const Screens screens = buildScreens(engine, canvas, title);
    const Panels panels = buildPanels(engine, canvas, title);

    // These are the two objects that were built at zero scale. Another element passed through
    // introElement has to be listed here too, or the intro won't know of it.
    title.Animations = {&logo, &fan};
    // From here on the handles are copied over one by one. A field missed here keeps its default
    // value even though its object exists in the scene.
    title.HomeUI = screens.HomeUI;
    title.GameTypeUI = screens.GameTypeUI;
    title.PlayerUI = screens.PlayerUI;
    title.Logo = &logo;
    title.tglCombo = screens.tglCombo;
    title.SettingsUI = panels.SettingsUI;
    title.TglSound = panels.TglSound;
    title.TglVibration = panels.TglVibration;
    title.TglMusic = panels.TglMusic;
    title.RulesUI = panels.RulesUI;
    title.btnClose = screens.btnClose;
    title.ExitUI = panels.ExitUI;
    title.RateUI = panels.RateUI;
    title.LevelButtons = screens.LevelButtons;
    // The level buttons are built with the idle picture, so all three look unselected until the
    // title screen puts this sprite on one of them.
    title.LevelSelectedSprite = sceneSprite(engine, "ui_button_green");
    title.LevelIdleSprite = sceneSprite(engine, "ui_button_plain");
    title.ContinueButton = screens.ContinueButton;
    title.StatisticsUI = panels.StatisticsUI;
    title.StatisticsRows = panels.StatisticsRows;
    title.StatisticsResetUI = panels.StatisticsResetUI;
}

} // namespace scenes
