/*
 * Assembles each panel on the card that modalPanel returns, then stores the card's parent as the
 * handle for showing and hiding the whole panel. Controls are returned with no click handler
 * attached. The settings window takes its measures from settings_layout, while the rules and
 * question windows have theirs written in place.
 */
#include "scenes/ShellPanels.h"

#include <stdexcept>
#include <utility>

#include "scenes/CardOptionsRows.h"
#include "scenes/PlaySettingsRows.h"
#include "scenes/RulesText.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/SettingsColumn.h"
#include "scenes/SettingsPanelLayout.h"

namespace scenes {

using namespace engine;

SettingsAndRules buildSettingsAndRules(Engine& engine, SceneObject& canvas) {
    SettingsAndRules parts;

    // The same rows on the title screen as in the match, so that everything
    // can be set before a match.
    namespace layout = settings_layout;
    SceneObject& settings = modalPanel(engine, "SettingsUI", canvas, layout::kWindowSize, "Settings");
    // The variable holds the card, not the panel, so the rise moves the window alone and the
    // backdrop still covers the canvas.
    settings.getComponent<RectTransform>()->setAnchoredPosition({0, layout::kWindowRise});
    SettingsColumn rows(engine, settings, layout::rowY(0));
    // These three calls take rows 0 to 2, the kSoundRows of the layout, so the play settings begin
    // at row 3, 288 px below the first. Reordering the calls reorders the rows.
    parts.TglSound = &rows.addSwitch("TglSound", {.label = "Sound", .isOn = true});
    parts.TglMusic = &rows.addSwitch("TglMusic", {.label = "Music", .isOn = true});
    parts.TglVibration = &rows.addSwitch("TglVibration", {.label = "Vibration"});
    addPlaySettingsRows(rows);
    addCardOptionRows(rows);
    // The window's height is worked out for this many rows.
    if (rows.rowsTaken() != layout::kRows) throw std::logic_error("the settings panel's rows do not fill its window");
    // Done is placed from the window's lower edge, not from the last row. One row too many would
    // run into it and one too few would leave a hole above it, which is why the count is checked
    // first.
    parts.settingsDone = &buttonObject(engine, "Action_Settings_Close", settings, {0, layout::kDoneY},
                                       {260, layout::kDoneHeight}, {.label = "Done", .sprite = "ui_button_green"});
    parts.SettingsUI = settings.parent();

    SceneObject& rules = modalPanel(engine, "RulesUI", canvas, {640, 980}, "How to Play");
    // In this 980 px window the title ends at y 398. The text covers 390 down to -350, and the
    // button below it starts at -368.
    panelText(engine, rules, {0, 20}, {560, 740}, kRulesText, 28, Alignment::UpperLeft);
    parts.rulesDone = &buttonObject(engine, "Action_Rules_Close", rules, {0, -410}, {260, 84},
                                    {.label = "Got it", .sprite = "ui_button_green"});
    parts.RulesUI = rules.parent();
    return parts;
}

QuestionPanel buildQuestionPanel(Engine& engine, SceneObject& canvas, std::string name, std::string title,
                                 std::string message, Answer yes, Answer no) {
    QuestionPanel question;
    SceneObject& window = modalPanel(engine, std::move(name), canvas, {560, 380}, std::move(title));
    panelText(engine, window, {0, 30}, {480, 100}, std::move(message), 30);
    // Both answers are 220 px wide and centred 124 px off the middle, so their inner edges are 28
    // px apart. Each handler string becomes its button's object name.
    question.yes = &buttonObject(engine, std::move(yes.handler), window, {-124, -110}, {220, 84},
                                 {.label = std::move(yes.label), .sprite = "ui_button_red"});
    question.no = &buttonObject(engine, std::move(no.handler), window, {124, -110}, {220, 84},
                                {.label = std::move(no.label), .sprite = "ui_button_green"});
    question.panel = window.parent();
    return question;
}

Text& panelText(Engine& engine, SceneObject& window, Vec2 offset, Vec2 size, std::string text, int fontSize,
                Alignment alignment) {
    // The object's name is fixed, so a second text on the same window would also be called
    // "Message".
    return textObject(engine, "Message", window, offset, size, std::move(text),
                      {.fontSize = fontSize, .alignment = alignment, .color = style::panelText});
}

} // namespace scenes
