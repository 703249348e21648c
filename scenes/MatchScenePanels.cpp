// The panels of the match scene: the winner screen with its result boards,
// settings, rules, the exit question and the rewarded-card offer. All start
// hidden.
#include <string>

#include "scenes/MatchSceneParts.h"
#include "scenes/CardOptionsRows.h"
#include "scenes/PlaySettingsRows.h"
#include "scenes/SettingsPanelLayout.h"
#include "scenes/RulesText.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"

namespace scenes::detail {

using namespace engine;

namespace {

constexpr float kRowPitch = 118;
constexpr Vec2 kRowSize{540, 104};

// One row of a result board; like the seat panels, the row's content is its
// "Parent" child, switched on for each seat in play.
Zandri::WinScreenPlayer& resultRow(Engine& engine, std::string name, SceneObject& board, float y, int place) {
    SceneObject& holder = uiObject(engine, std::move(name), board, {0, y}, kRowSize);
    auto& row = holder.addComponent<Zandri::WinScreenPlayer>();
    SceneObject& content = stretchObject(engine, "Parent", holder);
    addImage(content, sceneSprite(engine, place == 0 ? "ui_result_row_first" : "ui_result_row"),
             {.color = style::rowFill});
    Text& placeText = textObject(engine, "txtPlace", content, {-236, 0}, {52, 80}, std::to_string(place + 1),
                                 {.fontSize = 40, .bold = true, .color = style::accent});
    Image& picture = imageObject(engine, "ProfilePic", content, {-164, 0}, {76, 76}, "seat_0");
    Text& playerName = textObject(
        engine, "txtName", content, {10, 0}, {240, 64}, "",
        {.fontSize = 34, .bold = true, .alignment = Alignment::MiddleLeft, .color = style::panelTitle});
    Text& score = textObject(
        engine, "txtScore", content, {196, 0}, {128, 64}, "",
        {.fontSize = 38, .bold = true, .alignment = Alignment::MiddleRight, .color = style::panelTitle});
    playerName.singleLine = true;
    score.singleLine = true;
    row.Parent = &content;
    row.txtName = &playerName;
    row.txtScore = &score;
    row.ProfilePic = &picture;
    row.txtPlace = &placeText;
    content.setActive(false);
    return row;
}

// A result board for `players` seats, just tall enough for its rows, best
// first.
SceneObject& resultBoard(Engine& engine, SceneObject& window, int players,
                         std::vector<Ref<Zandri::WinScreenPlayer>>& rows) {
    const float height = static_cast<float>(players) * kRowPitch - (kRowPitch - kRowSize.y);
    SceneObject& board = uiObject(engine, "Win" + std::to_string(players) + "Player", window, {0, 0}, {560, height});
    const float first = static_cast<float>(players - 1) * kRowPitch / 2;
    for (int i = 0; i < players; ++i) {
        const std::string name = "WinPlayers" + std::to_string(players) + "_" + std::to_string(i);
        rows.emplace_back(&resultRow(engine, name, board, first - static_cast<float>(i) * kRowPitch, i));
    }
    board.setActive(false);
    return board;
}

Text& bodyText(Engine& engine, SceneObject& window, Vec2 offset, Vec2 size, std::string text, int fontSize,
               Alignment alignment = Alignment::MiddleCenter) {
    return textObject(engine, "Message", window, offset, size, std::move(text),
                      {.fontSize = fontSize, .alignment = alignment, .color = style::panelText});
}

} // namespace

PanelParts buildPanels(Engine& engine, SceneObject& canvas) {
    PanelParts parts;

    namespace row = settings_layout;
    SceneObject& settings = modalPanel(engine, "SettingsUI", canvas, row::kWindowSize, "Settings");
    settings.getComponent<RectTransform>()->setAnchoredPosition({0, row::kWindowRise});
    parts.TglSound = &toggleObject(engine, "TglSound", settings, {0, row::rowY(0)}, {.label = "Sound", .isOn = true});
    parts.TglMusic = &toggleObject(engine, "TglMusic", settings, {0, row::rowY(1)}, {.label = "Music", .isOn = true});
    parts.TglVibration = &toggleObject(engine, "TglVibration", settings, {0, row::rowY(2)}, {.label = "Vibration"});
    addPlaySettingsRows(engine, settings, row::rowY(row::kSoundRows));
    addCardOptionRows(engine, settings, row::rowY(row::kSoundRows + kPlaySettingsRows));
    buttonObject(engine, "Action_Settings_Close", settings, {0, row::kDoneY}, {260, row::kDoneHeight},
                 {.label = "Done", .sprite = "ui_button_green"});
    parts.SettingsUI = settings.parent();

    SceneObject& rules = modalPanel(engine, "RulesUI", canvas, {640, 980}, "How to Play");
    bodyText(engine, rules, {0, 20}, {560, 740}, kRulesText, 28, Alignment::UpperLeft);
    buttonObject(engine, "Action_Rules_Close", rules, {0, -410}, {260, 84},
                 {.label = "Got it", .sprite = "ui_button_green"});
    parts.RulesUI = rules.parent();

    SceneObject& exitWindow = modalPanel(engine, "ExitUI", canvas, {560, 380}, "Leave Match?");
    bodyText(engine, exitWindow, {0, 30}, {480, 100}, "This match will be lost.", 30);
    buttonObject(engine, "Action_Exit_Yes", exitWindow, {-124, -110}, {220, 84},
                 {.label = "Leave", .sprite = "ui_button_red"});
    buttonObject(engine, "Action_Exit_No", exitWindow, {124, -110}, {220, 84},
                 {.label = "Stay", .sprite = "ui_button_green"});
    parts.ExitUI = exitWindow.parent();

    SceneObject& offer = modalPanel(engine, "RewardAdUI", canvas, {560, 500}, "Extra Cards");
    imageObject(engine, "Picture", offer, {0, 90}, {150, 110}, "ui_reward_cards");
    bodyText(engine, offer, {0, -20}, {480, 90}, "Watch a short video and get two more cards this turn.", 28);
    buttonObject(engine, "Show_Reward_Ad", offer, {0, -120}, {300, 84},
                 {.label = "Watch", .sprite = "ui_button_green"});
    buttonObject(engine, "Action_Close_Video_Ad", offer, {0, -204}, {300, 64},
                 {.label = "No thanks", .sprite = "ui_button_plain", .fontSize = 26});
    parts.RewardAdUI = offer.parent();

    // The winner screen: one column of title, headline, the result board in
    // play and the two ways on. The window takes the height of what it
    // shows, so a two-seat result is as compact as a four-seat one is full.
    SceneObject& result = modalPanel(engine, "GameCompletUI", canvas, {620, 820}, "Match Over");
    auto& column = result.addComponent<VerticalLayoutGroup>();
    column.padding = {0, 0, 28, 32};
    column.spacing = 18;
    column.childAlignment = Alignment::UpperCenter;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    column.fitToChildren = true;
    parts.txtWinner = &textObject(engine, "txtWinner", result, {0, 0}, {560, 72}, "",
                                  {.fontSize = 48, .bold = true, .color = style::headline});
    parts.txtWinner->singleLine = true;
    parts.Win2Player = &resultBoard(engine, result, 2, parts.WinPlayers2);
    parts.Win3Player = &resultBoard(engine, result, 3, parts.WinPlayers3);
    parts.Win4Player = &resultBoard(engine, result, 4, parts.WinPlayers4);
    SceneObject& ways = uiObject(engine, "Buttons", result, {0, 0}, {560, 88});
    buttonObject(engine, "Action_Restart", ways, {-146, 0}, {260, 88},
                 {.label = "Play Again", .sprite = "ui_button_green"});
    buttonObject(engine, "Action_MainMenu", ways, {146, 0}, {260, 88},
                 {.label = "Main Menu", .sprite = "ui_button_blue"});
    parts.GameCompletUI = result.parent();
    return parts;
}

} // namespace scenes::detail
