#pragma once
// The rows of a settings panel's window stand in one column, one row pitch
// apart (settings_layout::kRowPitch): the sound switches, the play settings
// and the card options. Each group takes its rows from the column in turn,
// top to bottom, so no group works out where the one above it ended.
#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/scene_object.h"
#include "engine/ui/toggle.h"
#include "scenes/SceneKit.h"

namespace scenes {

class SettingsColumn {
public:
    // The column on `window` whose first row is centred at `firstRowY`.
    SettingsColumn(engine::Engine& engine, engine::SceneObject& window, float firstRowY);

    engine::Engine& engine() const { return engine_; }
    engine::SceneObject& window() const { return window_; }

    // Takes the next row and gives its centre on the window.
    engine::Vec2 takeRow();
    // Takes the next row for a switch named `name` (as toggleObject draws it).
    engine::Toggle& addSwitch(std::string name, ToggleStyle look);
    // How many rows have been taken.
    int rowsTaken() const { return taken_; }

private:
    engine::Engine& engine_;
    engine::SceneObject& window_;
    float firstRowY_;
    int taken_ = 0;
};

} // namespace scenes
