#pragma once
// Window events to engine input: the mouse's left button and the first
// finger on a touch screen become the engine's pointer, at logical screen
// coordinates (origin bottom-left, y up); Escape and the Android back key
// become the device's back key; closing the window asks to quit.
#include <cstdint>
#include <optional>

#include "engine/input.h"
#include "engine/math.h"

union SDL_Event;

namespace app {

class InputMapper {
public:
    enum class Result { Ignored, Handled, Quit };

    // `logicalSize` is the engine's screen. The renderer has a logical size,
    // so SDL delivers mouse positions in logical pixels and finger positions
    // as fractions of the logical screen, bars already taken off; neither
    // depends on `windowSize` (the window in its own units).
    Result handle(const SDL_Event& event, engine::Input& input, engine::Vec2 windowSize, engine::Vec2 logicalSize);

private:
    bool mouseDown_ = false;
    std::optional<std::int64_t> finger_; // SDL_FingerID
};

// The engine key for an SDL key code (SDL_Keycode), if the game knows it.
std::optional<engine::KeyCode> keyFor(std::int32_t key);

} // namespace app
