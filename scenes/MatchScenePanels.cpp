// The panels of the match scene: the winner screen with its result boards,
// settings, rules, the exit question and the rewarded-card offer. All start
// hidden.
#include <string>

#include "scenes/MatchSceneParts.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/ShellPanels.h"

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

} // namespace

PanelParts buildPanels(Engine& engine, SceneObject& canvas) {
    PanelParts parts;

    const SettingsAndRules shared = buildSettingsAndRules(engine, canvas);
    parts.SettingsUI = shared.SettingsUI;
    parts.TglSound = shared.TglSound;
    parts.TglMusic = shared.TglMusic;
    parts.TglVibration = shared.TglVibration;
    parts.RulesUI = shared.RulesUI;

    parts.ExitUI = buildQuestionPanel(engine, canvas, "ExitUI", "Leave Match?", "This match will be lost.",
                                      {"Action_Exit_Yes", "Leave"}, {"Action_Exit_No", "Stay"})
                       .panel;

    SceneObject& offer = modalPanel(engine, "RewardAdUI", canvas, {560, 500}, "Extra Cards");
    imageObject(engine, "Picture", offer, {0, 90}, {150, 110}, "ui_reward_cards");
    panelText(engine, offer, {0, -20}, {480, 90}, "Watch a short video and get two more cards this turn.", 28);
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
