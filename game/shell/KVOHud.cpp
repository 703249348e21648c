/*
 * Shows a message overlay from a single instance that outlives scene loads, and runs a card loop
 * as a routine. The overload that takes a message starts the loop; the hiding methods end it
 * through SetClose, which works on the stored handle. A missing message text or overlay object is
 * logged, and the remaining steps still run.
 */
#include "game/shell/KVOHud.h"

#include "engine/engine.h"
#include "engine/tween/tweens.h"

namespace {

constexpr float MoveDuration = 1.0f;
constexpr float FoldWait = 1.0f;
constexpr float FanWait = 1.7f;
constexpr float FanX = 20.0f;
constexpr float FanAngle = 15.0f;
constexpr int PictureCount = 52;

} // namespace

void KVOHud::onCreate() {
    if (!Instance) {
        Instance = this;
        engine().dontDestroyOnLoad(gameObject());
    } else if (Instance.get() != this) {
        engine().destroy(gameObject());
    }
}

void KVOHud::onDestroy() {
    // A duplicate destroyed by onCreate can get here too; the check keeps it from clearing the
    // handle to the instance that stays.
    if (Instance.get() == this) Instance.reset();
}

void KVOHud::setMessage(const std::string& text) {
    if (HudMessage) HudMessage->text = text;
    else engine::log().error("KVOHud: no message text is set");
}

void KVOHud::setHudActive(bool on) {
    if (Hud) Hud->setActive(on);
    else engine::log().error("KVOHud: no overlay object is set");
}

void KVOHud::ShowHud() {
    setMessage("Loading...");
    setHudActive(true);
}

void KVOHud::ShowHud(std::string Msg) {
    setMessage(Msg);
    setHudActive(true);
    SetStart();
}

void KVOHud::HudHide() {
    setHudActive(false);
    SetClose();
}

void KVOHud::HudHideFailed() {
    setMessage("Failed");
    setHudActive(false);
    SetClose();
}

void KVOHud::HudHideSuccess() {
    setMessage("Sccuess");
    setHudActive(false);
    SetClose();
}

void KVOHud::SetStart() {
    // One loop at a time: a second start restarts it instead of running two
    // loops that fight over the same cards.
    SetClose();
    cardAnimation_ = startRoutine(CardAnimation());
}

void KVOHud::SetClose() {
    if (cardAnimation_.isRunning()) stopRoutine(cardAnimation_);
    cardAnimation_.reset();
}

// One round takes about 2.7 s: 1 s to fold, exactly the length of the move, then 1.7 s fanned out,
// of which 1 s is the move and 0.7 s is rest. The loop has no exit of its own, so SetClose has to
// stop it.
engine::Routine KVOHud::CardAnimation() {
    // Gives null past the end of Cards, so a scene with fewer than three cards animates just those
    // it has.
    const auto card = [this](std::size_t i) -> engine::Image* { return i < Cards.size() ? Cards[i].get() : nullptr; };
    const auto setPicture = [&](std::size_t i, const engine::SpritePtr& sprite) {
        if (auto* image = card(i)) image->sprite = sprite;
    };
    const auto swing = [&](std::size_t i, float x, float angle) {
        if (auto* image = card(i)) {
            engine::tweenLocalMoveX(image->gameObject(), x, MoveDuration);
            engine::tweenLocalRotate(image->gameObject(), {0, 0, angle}, MoveDuration);
        }
    };
    for (;;) {
        // Fold.
        swing(0, 0, 0);
        swing(2, 0, 0);
        co_await engine::WaitForSeconds{FoldWait};

        // Fan out.
        RandomNos.clear();
        for (int n = 0; n < PictureCount; ++n) RandomNos.push_back(n);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto picture = static_cast<std::size_t>(RandomNos[i]);
            if (picture < ImageSprite.size()) setPicture(i, ImageSprite[picture]);
        }
        // The outer cards mirror each other: the left goes to x -20 at angle 15, the right to x 20
        // at angle -15. The middle card stays put and only changes its picture.
        swing(0, -FanX, FanAngle);
        swing(2, FanX, -FanAngle);
        co_await engine::WaitForSeconds{FanWait};

        for (std::size_t i = 0; i < 3; ++i) setPicture(i, Frontpart);
    }
}
