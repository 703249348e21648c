/*
 * Translates SDL events into key and pointer samples queued on the engine's input. Between calls
 * the mapper remembers whether the left mouse button is down and which finger is being followed,
 * and uses this to drop events that do not belong to a running press. Positions arrive with y down
 * and are flipped before they are queued.
 */
#include "app/Input.h"

#include <SDL.h>

#include <type_traits>

#include "app/Coords.h"

namespace app {

// The header spells these SDL types as plain integers to do without SDL's headers; the build stops
// here if they ever differ.
static_assert(std::is_same_v<SDL_Keycode, std::int32_t> && std::is_same_v<SDL_FingerID, std::int64_t>);

using engine::PointerSample;

// Matches SDL's key codes, which follow the keyboard layout, not the key's position. Keypad digits
// and Enter give the same engine keys as the main ones; an unlisted key yields nothing, and
// handle() then ignores it.
std::optional<engine::KeyCode> keyFor(std::int32_t key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return engine::KeyCode::Back;
    case SDLK_SPACE: return engine::KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return engine::KeyCode::Return;
    case SDLK_LEFT: return engine::KeyCode::Left;
    case SDLK_RIGHT: return engine::KeyCode::Right;
    case SDLK_UP: return engine::KeyCode::Up;
    case SDLK_DOWN: return engine::KeyCode::Down;
    case SDLK_1:
    case SDLK_KP_1: return engine::KeyCode::Digit1;
    case SDLK_2:
    case SDLK_KP_2: return engine::KeyCode::Digit2;
    case SDLK_3:
    case SDLK_KP_3: return engine::KeyCode::Digit3;
    case SDLK_4:
    case SDLK_KP_4: return engine::KeyCode::Digit4;
    case SDLK_5:
    case SDLK_KP_5: return engine::KeyCode::Digit5;
    case SDLK_6:
    case SDLK_KP_6: return engine::KeyCode::Digit6;
    default: return std::nullopt;
    }
}

// Handled means that a sample was queued; Quit and Ignored leave the input untouched.
InputMapper::Result InputMapper::handle(const SDL_Event& e, engine::Input& input, engine::Vec2 /*windowSize*/,
                                        engine::Vec2 logicalSize) {
    auto mousePoint = [&](int x, int y) {
        // On a screen 720 high, a mouse y of 20 becomes 700.
        return flipY({static_cast<float>(x), static_cast<float>(y)}, logicalSize.y);
    };
    // SDL's renderer, which has a logical size, rescales finger positions to
    // fractions of the letterboxed logical screen (clamped to its edges).
    auto touchPoint = [&](float fx, float fy) {
        // On a 1280x720 screen the fractions (0.5, 0.25) are (640, 180) from the top, so (640,
        // 540) in engine coordinates.
        return flipY({fx * logicalSize.x, fy * logicalSize.y}, logicalSize.y);
    };
    switch (e.type) {
    case SDL_QUIT: return Result::Quit;
    case SDL_WINDOWEVENT: return e.window.event == SDL_WINDOWEVENT_CLOSE ? Result::Quit : Result::Ignored;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Key repeat is dropped, so a held key queues one press and, later, one release.
        if (e.key.repeat) return Result::Ignored;
        const auto key = keyFor(e.key.keysym.sym);
        if (!key) return Result::Ignored;
        input.queueKey(*key, e.type == SDL_KEYDOWN);
        return Result::Handled;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches are handled as touches; SDL's mouse copies of them are not.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Result::Ignored;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Drops a second press without a release between, and a release whose press was not taken,
        // so the mouse's Down and Up samples alternate.
        if (down == mouseDown_) return Result::Ignored;
        mouseDown_ = down;
        input.queuePointer(
            {down ? PointerSample::Kind::Down : PointerSample::Kind::Up, mousePoint(e.button.x, e.button.y)});
        return Result::Handled;
    }
    case SDL_MOUSEMOTION:
        // Motion counts only while the button is held; plain hovering queues nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return Result::Ignored;
        input.queuePointer({PointerSample::Kind::Move, mousePoint(e.motion.x, e.motion.y)});
        return Result::Handled;
    case SDL_FINGERDOWN:
        if (finger_ || mouseDown_) return Result::Ignored; // one pointer at a time
        finger_ = e.tfinger.fingerId;
        input.queuePointer({PointerSample::Kind::Down, touchPoint(e.tfinger.x, e.tfinger.y)});
        return Result::Handled;
    case SDL_FINGERMOTION:
        // Other fingers may move while the first is down; only the one whose id was stored drives
        // the pointer.
        if (!finger_ || *finger_ != e.tfinger.fingerId) return Result::Ignored;
        input.queuePointer({PointerSample::Kind::Move, touchPoint(e.tfinger.x, e.tfinger.y)});
        return Result::Handled;
    case SDL_FINGERUP:
        if (!finger_ || *finger_ != e.tfinger.fingerId) return Result::Ignored;
        // Frees the place for the next finger that touches down. One already resting on the screen
        // does not take over, because its SDL_FINGERDOWN has passed.
        finger_.reset();
        input.queuePointer({PointerSample::Kind::Up, touchPoint(e.tfinger.x, e.tfinger.y)});
        return Result::Handled;
    default: return Result::Ignored;
    }
}

} // namespace app
