#pragma once
// Small builders for designer data: UI elements placed by anchor and offset,
// sprites and audio clips looked up by name. Scene builders use these so that
// every scene is laid out the same way.
#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/ui/ui.h"

namespace scenes {

// Anchor points of a parent's rectangle.
namespace anchor {
inline constexpr engine::Vec2 centre{0.5f, 0.5f};
inline constexpr engine::Vec2 top{0.5f, 1.0f};
inline constexpr engine::Vec2 bottom{0.5f, 0.0f};
} // namespace anchor

// The sprite registered under `name`; when none is registered (headless runs)
// a sprite without a picture carrying the name is registered and returned, so
// a renderer can still draw it by name.
engine::SpritePtr sceneSprite(engine::Engine& engine, std::string_view name);
// A named clip; `seconds` lets a headless run tell when a one-shot ends.
engine::AudioClipPtr sceneClip(std::string name, float seconds);

// A UI object under `parent` whose centre sits `offset` away from the anchor
// point of the parent's rectangle (pivot in the middle).
engine::SceneObject& uiObject(engine::Engine& engine, std::string name, engine::SceneObject& parent,
                              engine::Vec2 offset, engine::Vec2 size, engine::Vec2 anchorPoint = anchor::centre);
// A UI object that covers its parent exactly.
engine::SceneObject& stretchObject(engine::Engine& engine, std::string name, engine::SceneObject& parent);

// How a builder draws an image or a text, and what else it puts on an object,
// as named options: `{.fontSize = 30, .bold = true, .color = style::accent}`.
// What is left out keeps the default shown here.
struct ImageStyle {
    engine::Color color = engine::Color::white();
    // Decorative images do not catch the pointer unless asked to, so that they
    // never stand between a dragged card and the cell under it.
    bool raycastTarget = false;
};
struct TextStyle {
    int fontSize = 30;
    bool bold = false;
    engine::Alignment alignment = engine::Alignment::MiddleCenter;
    engine::Color color = engine::Color::white();
};
struct ButtonStyle {
    std::string label{}; // centred on the button; none when empty
    std::string_view sprite{};
    int fontSize = 30;
};
struct ToggleStyle {
    std::string label{}; // on the left of the check box
    bool isOn = false;
};

// Texts never catch the pointer, for the same reason as decorative images.
engine::Image& addImage(engine::SceneObject& object, engine::SpritePtr sprite, ImageStyle look = {});
engine::Text& addText(engine::SceneObject& object, std::string text, TextStyle look);

// The builders below place their object as uiObject does: `offset` from the
// anchor point of the parent's rectangle, `size`, `anchorPoint` last.
engine::Image& imageObject(engine::Engine& engine, std::string name, engine::SceneObject& parent, engine::Vec2 offset,
                           engine::Vec2 size, std::string_view sprite, ImageStyle look = {},
                           engine::Vec2 anchorPoint = anchor::centre);
engine::Text& textObject(engine::Engine& engine, std::string name, engine::SceneObject& parent, engine::Vec2 offset,
                         engine::Vec2 size, std::string text, TextStyle look,
                         engine::Vec2 anchorPoint = anchor::centre);
// A button with its image (which catches the pointer) and a label; `name` is
// the handler it stands for.
engine::Button& buttonObject(engine::Engine& engine, std::string name, engine::SceneObject& parent, engine::Vec2 offset,
                             engine::Vec2 size, ButtonStyle look, engine::Vec2 anchorPoint = anchor::centre);
// A switch row: the label on its left and a check mark that shows while on.
engine::Toggle& toggleObject(engine::Engine& engine, std::string name, engine::SceneObject& parent, engine::Vec2 offset,
                             ToggleStyle look);

// The root of a scene's screen: a screen-space canvas with the table
// background stretched over it.
engine::SceneObject& tableCanvas(engine::Engine& engine, std::string name);

// A full-screen panel: a dimmed backdrop that catches the pointer (so the game
// beneath cannot be touched) and a card in the middle. Returns the card; the
// panel itself is its parent. The panel starts hidden.
engine::SceneObject& modalPanel(engine::Engine& engine, std::string name, engine::SceneObject& canvas,
                                engine::Vec2 cardSize, std::string title);

} // namespace scenes
