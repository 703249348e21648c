/*
 * Works out row positions from a running count, so the order of the calls alone decides which
 * control stands where.
 */
#include "scenes/SettingsColumn.h"

#include <utility>

#include "scenes/SettingsPanelLayout.h"

namespace scenes {

SettingsColumn::SettingsColumn(engine::Engine& engine, engine::SceneObject& window, float firstRowY)
    : engine_(engine), window_(window), firstRowY_(firstRowY) {}

engine::Vec2 SettingsColumn::takeRow() {
    // At a pitch of 96 the third row, with two already taken, is centred 192 px below the first.
    const float y = firstRowY_ - static_cast<float>(taken_) * settings_layout::kRowPitch;
    ++taken_;
    return {0, y};
}

engine::Toggle& SettingsColumn::addSwitch(std::string name, ToggleStyle look) {
    const engine::Vec2 centre = takeRow();
    return toggleObject(engine_, std::move(name), window_, centre, std::move(look));
}

} // namespace scenes
