#pragma once
// The colours of the game's screens, in one place so that panels look alike.
#include "engine/math.h"

namespace scenes::style {

inline constexpr engine::Color background = engine::Color::rgb(18, 74, 58); // felt green
inline constexpr engine::Color boardFill = engine::Color::rgb(12, 52, 41);
inline constexpr engine::Color cellFill = engine::Color::rgb(32, 104, 82);
inline constexpr engine::Color barFill = engine::Color::rgb(9, 38, 30, 235);
inline constexpr engine::Color seatFill = engine::Color::rgb(9, 38, 30, 220);
inline constexpr engine::Color trayFill = engine::Color::rgb(9, 38, 30, 200);
inline constexpr engine::Color dim = engine::Color::rgb(0, 0, 0, 170);
inline constexpr engine::Color panelFill = engine::Color::rgb(250, 246, 236);
inline constexpr engine::Color panelTitle = engine::Color::rgb(40, 48, 56);
inline constexpr engine::Color panelText = engine::Color::rgb(70, 78, 86);
inline constexpr engine::Color rowFill = engine::Color::rgb(236, 230, 216);
inline constexpr engine::Color headline = engine::Color::rgb(168, 104, 8); // dark gold on a panel
inline constexpr engine::Color accent = engine::Color::rgb(242, 169, 34);  // gold
inline constexpr engine::Color buttonText = engine::Color::rgb(255, 255, 255);
inline constexpr engine::Color scoreText = engine::Color::rgb(255, 214, 92);
inline constexpr engine::Color timerBack = engine::Color::rgb(0, 0, 0, 120);
inline constexpr engine::Color warning = engine::Color::rgb(232, 58, 52); // the last seconds of a turn
inline constexpr engine::Color warningText = engine::Color::rgb(255, 120, 108);
inline constexpr engine::Color hint = engine::Color::rgb(86, 214, 255);        // outline of a hinted card and cell
inline constexpr engine::Color highlight = engine::Color::rgb(255, 226, 64);   // outline of a scoring line's cards
inline constexpr engine::Color plateFill = engine::Color::rgb(8, 28, 22, 235); // behind pop-ups over cards

// Seat colours, seat order: coral, sky blue, sunflower, mint.
inline constexpr engine::Color seat0 = engine::Color::rgb(239, 96, 92);
inline constexpr engine::Color seat1 = engine::Color::rgb(74, 163, 240);
inline constexpr engine::Color seat2 = engine::Color::rgb(247, 200, 70);
inline constexpr engine::Color seat3 = engine::Color::rgb(86, 199, 140);

} // namespace scenes::style
