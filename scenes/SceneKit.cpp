#include "scenes/SceneKit.h"

#include <memory>

#include "game/shell/ScaleAnimation.h"
#include "scenes/SceneStyle.h"

namespace scenes {

using namespace engine;

SpritePtr sceneSprite(Engine& engine, std::string_view name) {
    // The lookup comes first and a newly made sprite is registered under its name, so a later
    // request for that name finds it instead of making a second one.
    if (SpritePtr found = engine.resources().loadSprite(name)) return found;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    engine.resources().registerSprite(name, sprite);
    return sprite;
}

AudioClipPtr sceneClip(std::string name, float seconds) {
    // A new clip on each call, registered nowhere: two calls with the same name give two separate
    // clips.
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = seconds;
    return clip;
}

SceneObject& uiObject(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, Vec2 size, Vec2 anchorPoint) {
    SceneObject& o = engine.createObject(std::move(name), &parent);
    auto& rt = o.addComponent<RectTransform>();
    // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta
    // is the plain size. Anchors set apart would add the span between them to it.
    rt.anchorMin = anchorPoint;
    rt.anchorMax = anchorPoint;
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = size;
    rt.setAnchoredPosition(offset);
    return o;
}

SceneObject& stretchObject(Engine& engine, std::string name, SceneObject& parent) {
    SceneObject& o = engine.createObject(std::move(name), &parent);
    o.addComponent<RectTransform>().setAnchorsStretch();
    return o;
}

Image& addImage(SceneObject& object, SpritePtr sprite, ImageStyle look) {
    auto& image = object.addComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = look.color;
    image.raycastTarget = look.raycastTarget;
    return image;
}

Text& addText(SceneObject& object, std::string text, TextStyle look) {
    auto& t = object.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = look.fontSize;
    t.alignment = look.alignment;
    t.color = look.color;
    t.bold = look.bold;
    t.raycastTarget = false;
    return t;
}

Image& imageObject(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, Vec2 size,
                   std::string_view sprite, ImageStyle look, Vec2 anchorPoint) {
    SceneObject& o = uiObject(engine, std::move(name), parent, offset, size, anchorPoint);
    return addImage(o, sceneSprite(engine, sprite), look);
}

Text& textObject(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, Vec2 size, std::string text,
                 TextStyle look, Vec2 anchorPoint) {
    SceneObject& o = uiObject(engine, std::move(name), parent, offset, size, anchorPoint);
    return addText(o, std::move(text), look);
}

Button& buttonObject(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, Vec2 size, ButtonStyle look,
                     Vec2 anchorPoint) {
    SceneObject& o = uiObject(engine, std::move(name), parent, offset, size, anchorPoint);
    // ImageStyle leaves the pointer off by default. It has to be turned on here, since the label
    // never catches it and a press would otherwise find nothing to land on.
    addImage(o, sceneSprite(engine, look.sprite), {.raycastTarget = true});
    auto& button = o.addComponent<Button>();
    // An empty label creates no "Label" child at all, so code that searches for one must allow for
    // its absence.
    if (!look.label.empty()) {
        SceneObject& l = stretchObject(engine, "Label", o);
        addText(l, std::move(look.label), {.fontSize = look.fontSize, .bold = true, .color = style::buttonText});
    }
    return button;
}

Toggle& toggleObject(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, ToggleStyle look) {
    // The whole row is the touch target: a label on the left, the box on the right.
    SceneObject& row = uiObject(engine, std::move(name), parent, offset, {440, 84});
    addImage(row, sceneSprite(engine, "ui_toggle_row"), {.color = style::rowFill, .raycastTarget = true});
    auto& toggle = row.addComponent<Toggle>();
    // The row runs from -220 to 220 around its centre. The label covers -210 to 90 and the box 138
    // to 202, which leaves 48 px between them.
    textObject(engine, "Label", row, {-60, 0}, {300, 84}, std::move(look.label),
               {.fontSize = 34, .bold = true, .alignment = Alignment::MiddleLeft, .color = style::panelText});
    imageObject(engine, "Box", row, {170, 0}, {64, 64}, "ui_toggle_box");
    Image& check = imageObject(engine, "Checkmark", row, {170, 0}, {48, 48}, "ui_toggle_check",
                               {.color = style::accent});
    // The check mark is handed over before the state is set, so the toggle already has its graphic
    // when it gets its first value. Setting it without notice keeps building a panel from looking
    // like a change by the player.
    toggle.graphic = &check;
    toggle.setIsOnWithoutNotify(look.isOn);
    return toggle;
}

SceneObject& modalPanel(Engine& engine, std::string name, SceneObject& canvas, Vec2 cardSize, std::string title) {
    SceneObject& panel = stretchObject(engine, std::move(name), canvas);
    addImage(panel, sceneSprite(engine, "ui_dim"), {.color = style::dim, .raycastTarget = true});
    SceneObject& card = uiObject(engine, "Window", panel, {0, 0}, cardSize);
    addImage(card, sceneSprite(engine, "ui_panel"), {.color = style::panelFill});
    // The title's centre is 56 px below the card's top and its height is 72, so its lower edge is
    // 92 px down. settings_layout::kTitleBand counts on that figure; change the two together.
    textObject(engine, "Title", card, {0, cardSize.y / 2 - 56}, {cardSize.x - 60, 72}, std::move(title),
               {.fontSize = 44, .bold = true, .color = style::panelTitle});
    // Panels grow in when shown.
    auto& grow = panel.addComponent<ScaleAnimation>();
    // The component sits on the panel but names the card as its container, so the card is what
    // grows while the backdrop keeps covering the screen.
    grow.Container = &card;
    // Controls that a caller adds to the returned card are therefore created under a panel that is
    // already hidden.
    panel.setActive(false);
    return card;
}

SceneObject& tableCanvas(Engine& engine, std::string name) {
    SceneObject& canvas = engine.createObject(std::move(name));
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    // Created before anything else on the canvas, so it is the first child and the scene's own
    // elements come after it.
    addImage(stretchObject(engine, "Background", canvas), sceneSprite(engine, "ui_table_background"),
             {.color = style::background});
    return canvas;
}

} // namespace scenes
