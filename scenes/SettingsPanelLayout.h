#pragma once
// The settings panel's window, the same on the title screen and in the match:
// one column of rows (sound, music, vibration, the play settings, the card
// options), the title above them and Done below the last one, each with a
// clear gap, so that the panel reads alike wherever it opens.
#include "engine/math.h"
#include "scenes/CardOptionsRows.h"
#include "scenes/PlaySettingsRows.h"

namespace scenes::settings_layout {

// Every row of the window is one pitch below the one above it (SettingsColumn).
inline constexpr float kRowPitch = 96; // rows are 84 px tall: 12 px between them
inline constexpr float kRowHeight = 84;
inline constexpr int kSoundRows = 3; // sound, music, vibration
inline constexpr int kRows = kSoundRows + kPlaySettingsRows + kCardOptionRows;

inline constexpr float kTitleBand = 92; // from the window's top to the title's lower edge
inline constexpr float kGapUnderTitle = 16;
inline constexpr float kGapAboveDone = 28;
inline constexpr float kDoneHeight = 84;
inline constexpr float kBottomMargin = 36;
// The window stands this far above the screen's centre, so that its lower
// edge stays clear of the advertising banner strip at the bottom.
inline constexpr float kWindowRise = 40;
inline constexpr float kScreenHeight = 1280;
inline constexpr float kBannerStrip = 104;
inline constexpr float kScreenMargin = 12;

inline constexpr engine::Vec2 kWindowSize{560, kTitleBand + kGapUnderTitle + kRows* kRowPitch -
                                                   (kRowPitch - kRowHeight) + kGapAboveDone + kDoneHeight +
                                                   kBottomMargin};

// The centre of row `row` (0 the top one), from the window's centre.
constexpr float rowY(int row) {
    return kWindowSize.y / 2 - kTitleBand - kGapUnderTitle - kRowHeight / 2 - static_cast<float>(row) * kRowPitch;
}
inline constexpr float kDoneY = -kWindowSize.y / 2 + kBottomMargin + kDoneHeight / 2;

static_assert(kScreenHeight / 2 + kWindowRise - kWindowSize.y / 2 >= kBannerStrip + kScreenMargin,
              "the window clears the banner strip");
static_assert(kScreenHeight / 2 + kWindowRise + kWindowSize.y / 2 <= kScreenHeight - kScreenMargin,
              "the window stays under the screen's top");
static_assert(rowY(kRows - 1) - kRowHeight / 2 - kGapAboveDone == kDoneY + kDoneHeight / 2,
              "Done stands a full gap below the last row");

} // namespace scenes::settings_layout
