#pragma once
// Window events to engine input: the mouse's left button and the first
// finger on a touch screen become the engine's pointer, at logical screen
// coordinates (origin bottom-left, y up); Escape and the Android back key
// become the device's back key; closing the window asks to quit.
#include <SDL.h>

#include <optional>

#include "engine/input.h"
#include "engine/math.h"

namespace app {

class InputMapper {
public:
    enum class Result { Ignored, Handled, Quit };

    // `logicalSize` is the engine's screen. Mouse positions arrive from SDL
    // already in logical pixels (the renderer has a logical size); touch
    // positions arrive as fractions of the window (`windowSize`, in the
    // window's own units) and are letterboxed here.
    Result handle(const SDL_Event& event, engine::Input& input, engine::Vec2 windowSize, engine::Vec2 logicalSize);

private:
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;
};

// The engine key for an SDL key, if the game knows it.
std::optional<engine::KeyCode> keyFor(SDL_Keycode key);

} // namespace app
