/*
 * Creates the root objects that scenes share, one function for each, plus the back control on a
 * scene's canvas. The sound manager and the loading overlay are put together the same way: the
 * child objects come first, then the component that drives them is added to the root and given
 * references to those children.
 */
#include "scenes/ShellObjects.h"

#include "engine/audio.h"
#include "engine/ui/ui.h"
#include "game/shell/KVOHud.h"
#include "game/shell/ReturnToTitle.h"
#include "game/shell/SaveNotice.h"
#include "game/shell/SoundManager.h"
#include "scenes/CardDeck.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/Wiring.h"

namespace scenes {

using namespace engine;

namespace {
Ref<AudioSource> audioSource(Engine& engine, const char* name, SceneObject& parent) {
    // Each source gets a child object of its own, named after the manager's field that will refer
    // to it.
    SceneObject& o = engine.createObject(name, &parent);
    return &o.addComponent<AudioSource>();
}
} // namespace

void addSoundManager(Engine& engine) {
    SceneObject& root = engine.createObject("SoundManager");
    // The sources exist before the manager, so they are enabled before the
    // manager starts the music on its creation.
    Ref<AudioSource> buttons = audioSource(engine, "ADSButtons", root);
    Ref<AudioSource> sling = audioSource(engine, "ADSSling", root);
    Ref<AudioSource> extra = audioSource(engine, "ADSExtra", root);
    Ref<AudioSource> events = audioSource(engine, "ADSEvents", root);
    Ref<AudioSource> score = audioSource(engine, "ADSScore", root);
    Ref<AudioSource> music = audioSource(engine, "BG", root);
    // Clip, looping and volume are set on the source itself, before the manager exists, so the
    // manager needs no more than the reference to it.
    music->clip = sceneClip(clips::music, 96.0f);
    music->loop = true;
    music->volume = 0.6f;

    auto& sound = root.addComponent<SoundManager>();
    sound.ADSButtons = buttons;
    sound.ADSSling = sling;
    sound.ADSExtra = extra;
    sound.BG = music;
    sound.ADSEvents = events;
    sound.ADSScore = score;
    // A clip made here carries just a name and a length in seconds, from 0.12 for the tap to 1.8
    // for the two win sounds. A changed recording needs its length changed here too, or a headless
    // run misjudges when it ends.
    sound.ACCardLanded = sceneClip(clips::cardLanded, 0.25f);
    sound.ACLineScore = sceneClip(clips::lineScore, 0.7f);
    sound.ClickSounds = sceneClip(clips::tap, 0.12f);
    sound.ACChipsToTable = sceneClip(clips::chips, 0.6f);
    sound.ACTimer = sceneClip(clips::timer, 1.0f);
    sound.ACPack = sceneClip(clips::pack, 0.5f);
    sound.ACCall = sceneClip(clips::call, 0.5f);
    sound.ACYourTurn = sceneClip(clips::yourTurn, 0.8f);
    sound.ACYouWin = sceneClip(clips::youWin, 1.8f);
    sound.ACOtherWin = sceneClip(clips::otherWin, 1.8f);
    sound.ACProLimit = sceneClip(clips::proLimit, 0.8f);
}

void addLoadingOverlay(Engine& engine) {
    SceneObject& root = engine.createObject("KVOHud");
    root.addComponent<RectTransform>();
    root.addComponent<Canvas>().sortingOrder = kOverlaySortingOrder;

    SceneObject& hud = stretchObject(engine, "Hud", root);
    // The overlay catches the pointer so that nothing beneath it can be
    // touched while it is shown.
    addImage(hud, sceneSprite(engine, "ui_dim"), {.color = Color::rgb(6, 30, 24, 235), .raycastTarget = true});

    SceneObject& fan = uiObject(engine, "HudCards", hud, {0, 60}, {240, 180});
    std::vector<Ref<Image>> cards;
    for (int i = 0; i < 3; ++i) {
        // All three card backs start on the same point of the fan, exactly on top of one another.
        Image& card = imageObject(engine, "Card" + std::to_string(i), fan, {0, 0}, {110, 152}, kCardBackSprite);
        cards.emplace_back(&card);
    }
    Text& message = textObject(engine, "HudMessage", hud, {0, -90}, {600, 70}, "Loading...",
                               {.fontSize = 40, .bold = true, .color = style::scoreText});

    auto& overlay = root.addComponent<KVOHud>();
    // The deck is made for its pictures alone: the loop takes each card's image, in deck order,
    // and keeps no card.
    for (const auto& card : makeDeck(engine)) overlay.ImageSprite.push_back(card->image);
    overlay.Frontpart = sceneSprite(engine, kCardBackSprite);
    overlay.Cards = cards;
    // The overlay refers to the child "Hud" while the component itself sits on the root, so
    // switching "Hud" off leaves the component's own object active.
    overlay.Hud = &hud;
    overlay.HudMessage = &message;
}

void addSaveNotice(Engine& engine) { engine.createObject("SaveNotice").addComponent<SaveNotice>(); }

void addReturnToTitle(Engine& engine, SceneObject& canvas) {
    // The component lives on a root object of its own, not on the canvas that holds its button.
    auto& back = engine.createObject("ReturnToTitle").addComponent<ReturnToTitle>();
    // The last argument anchors the button to the canvas's top-left corner, with y pointing up. At
    // 76 px square it covers 14 to 90 px from the left edge and 12 to 88 px from the top.
    Button& button = buttonObject(engine, "Action_Back", canvas, {52, -50}, {76, 76},
                                  {.label = "\u2190", .sprite = "ui_button_blue", .fontSize = 44}, {0, 1});
    bindClick(button, back, &ReturnToTitle::Action_Back);
}

} // namespace scenes
