#include "scenes/PlaySettingsRows.h"

#include <string>

#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/Wiring.h"

namespace scenes {

using namespace engine;

namespace {

constexpr Vec2 kRowSize{440, 84};

SceneObject& row(Engine& engine, std::string name, SceneObject& window, float y, std::string label, int fontSize) {
    SceneObject& r = uiObject(engine, std::move(name), window, {0, y}, kRowSize);
    addImage(r, sceneSprite(engine, "ui_toggle_row"), {.color = style::rowFill, .raycastTarget = true});
    textObject(engine, "Label", r, {-60, 0}, {300, 84}, std::move(label),
               {.fontSize = fontSize, .bold = true, .alignment = Alignment::MiddleLeft, .color = style::panelText});
    return r;
}

// A row whose button on the right shows the current choice and steps to the next one.
Text& choiceRow(Engine& engine, SceneObject& window, float y, const char* label, const char* handler, Button*& button) {
    SceneObject& r = row(engine, std::string(label) + "Row", window, y, label, 32);
    // The row's own image only frames it; the button is the control.
    r.getComponent<Image>()->raycastTarget = false;
    button = &buttonObject(engine, handler, r, {128, 0}, {160, 64},
                           {.label = " ", .sprite = "ui_button_blue", .fontSize = 28});
    Text* text = button->gameObject().getComponentInChildren<Text>(true);
    if (text == nullptr) throw std::logic_error("the choice button has no label");
    return *text;
}

} // namespace

PlaySettingsPanel& addPlaySettingsRows(SettingsColumn& column) {
    Engine& engine = column.engine();
    SceneObject& window = column.window();
    auto& panel = window.addComponent<PlaySettingsPanel>();

    // The whole row is the switch, like the other switches of the panel.
    SceneObject& pauseRow = row(engine, "TglPause", window, column.takeRow().y, "Pause while a panel is open", 26);
    auto& pause = pauseRow.addComponent<Toggle>();
    imageObject(engine, "Box", pauseRow, {170, 0}, {64, 64}, "ui_toggle_box");
    Image& check = imageObject(engine, "Checkmark", pauseRow, {170, 0}, {48, 48}, "ui_toggle_check",
                               {.color = style::accent});
    pause.graphic = &check;
    pause.setIsOnWithoutNotify(false); // the panel shows the stored choice when it opens
    panel.TglPause = &pause;
    bindChange(pause, panel, &PlaySettingsPanel::Action_Pause);

    Button* turnTime = nullptr;
    Button* speed = nullptr;
    panel.txtTurnTime = &choiceRow(engine, window, column.takeRow().y, "Turn time", "Action_Turn_Time", turnTime);
    panel.txtAnimationSpeed = &choiceRow(engine, window, column.takeRow().y, "Animations", "Action_Animation_Speed",
                                         speed);
    bindClick(*turnTime, panel, &PlaySettingsPanel::Action_Turn_Time);
    bindClick(*speed, panel, &PlaySettingsPanel::Action_Animation_Speed);
    return panel;
}

} // namespace scenes
