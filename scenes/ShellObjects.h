#pragma once
// The process-wide objects every scene carries so that it runs when it is
// loaded first: the sound manager with its sources and clips, and the loading
// overlay. Both keep one live instance; the copies of a later scene remove
// themselves, so placing them in every scene is safe.
#include "engine/engine.h"

namespace scenes {

// Clip names of the game's sounds.
namespace clips {
inline constexpr const char* tap = "tap";
inline constexpr const char* chips = "chips";
inline constexpr const char* timer = "timer";
inline constexpr const char* pack = "pack";
inline constexpr const char* call = "call";
inline constexpr const char* yourTurn = "your_turn";
inline constexpr const char* youWin = "you_win";
inline constexpr const char* otherWin = "other_win";
inline constexpr const char* proLimit = "pro_limit";
inline constexpr const char* music = "music";
inline constexpr const char* cardLanded = "card_landed";
inline constexpr const char* lineScore = "line_score";
} // namespace clips

// Root object "SoundManager" with the sources ADSButtons, ADSSling, ADSExtra
// and BG (the music, looping) as children.
void addSoundManager(engine::Engine& engine);

// Root object "KVOHud": its own overlay canvas drawn above every other one,
// with the overlay "Hud" (shown, so that it covers the scene while it sets
// up), the message "HudMessage" and the three animated cards.
void addLoadingOverlay(engine::Engine& engine);

// Root object "SaveNotice": tells the player with a short notice when the
// settings, the saved match or the statistics cannot be saved.
void addSaveNotice(engine::Engine& engine);

// For a scene without a menu of its own: the object "ReturnToTitle" with its
// component (the back key leads to the title screen) and a small back
// control "Action_Back" in the top-left corner of `canvas`.
void addReturnToTitle(engine::Engine& engine, engine::SceneObject& canvas);

// Sorting order of the overlay's canvas: above every scene canvas.
inline constexpr int kOverlaySortingOrder = 100;

} // namespace scenes
