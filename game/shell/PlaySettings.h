#pragma once
// The player's choices for how a match runs: the speed of the animations,
// the length of a turn and whether an open panel pauses the match. They are
// kept in the plain preference store; a missing or unknown stored value gives
// the game's standard behaviour (normal speed, 30-second turns, no pause).
#include <array>
#include <string>

struct PlaySettings {
    enum class AnimationSpeed { Normal = 0, Fast = 1 };

    static constexpr const char* AnimationSpeedKey = "AnimationSpeed";
    static constexpr const char* TurnTimeKey = "TurnTime";
    static constexpr const char* PauseWhilePanelOpenKey = "PauseWhilePanelOpen";

    // Turn lengths the player can choose, in seconds, in the order a tap on
    // the setting steps through them; NoTurnLimit lets a turn pass only by a
    // placement.
    static constexpr int NoTurnLimit = 0;
    static constexpr int DefaultTurnSeconds = 30;
    static constexpr std::array<int, 4> TurnTimeChoices{15, 30, 60, NoTurnLimit};

    static AnimationSpeed animationSpeed();
    static void setAnimationSpeed(AnimationSpeed speed);
    // What the scoring run's and the computer's waits are multiplied by:
    // 1 at normal speed, 0.5 when fast.
    static float animationFactor();

    // One of TurnTimeChoices.
    static int turnSeconds();
    static void setTurnSeconds(int seconds);
    // The choice after `seconds` in TurnTimeChoices (wrapping); the default
    // for a value that is not a choice.
    static int nextTurnSeconds(int seconds);

    static bool pauseWhilePanelOpen();
    static void setPauseWhilePanelOpen(bool on);

    // The texts the settings panel shows for a choice.
    static std::string turnTimeLabel(int seconds);
    static std::string animationSpeedLabel(AnimationSpeed speed);
};
