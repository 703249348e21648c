#pragma once
// The panels the title screen and the match share: the settings panel (the
// sound switches, the play settings and the card options in one column, then
// Done), the rules panel, and the yes-or-no question panel of the exit
// question and the statistics reset. Each starts hidden. The scene binds the
// controls to its own handlers.
#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/ui.h"

namespace scenes {

struct SettingsAndRules {
    engine::Ref<engine::SceneObject> SettingsUI;
    engine::Ref<engine::Toggle> TglSound, TglMusic, TglVibration;
    engine::Ref<engine::Button> settingsDone; // Action_Settings_Close
    engine::Ref<engine::SceneObject> RulesUI;
    engine::Ref<engine::Button> rulesDone; // Action_Rules_Close
};

// The panels "SettingsUI" and "RulesUI" under `canvas`, in that order.
SettingsAndRules buildSettingsAndRules(engine::Engine& engine, engine::SceneObject& canvas);

// One answer of a question panel: the control's name (its handler's) and its
// label.
struct Answer {
    std::string handler;
    std::string label;
};
struct QuestionPanel {
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Button> yes, no;
};

// A panel named `name` under `canvas` asking `title`, with `message` under it,
// the answer that acts (red) on the left and the one that keeps things as they
// are (green) on the right.
QuestionPanel buildQuestionPanel(engine::Engine& engine, engine::SceneObject& canvas, std::string name,
                                 std::string title, std::string message, Answer yes, Answer no);

// A text of a panel's window ("Message"), in the panels' text colour.
engine::Text& panelText(engine::Engine& engine, engine::SceneObject& window, engine::Vec2 offset, engine::Vec2 size,
                        std::string text, int fontSize, engine::Alignment alignment = engine::Alignment::MiddleCenter);

} // namespace scenes
