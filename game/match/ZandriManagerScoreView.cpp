// What the player sees of a scoring run besides the Part-given pop-ups: the
// line pop-up placed beside its line, and the seat's score counting up with
// the pop-ups, on the seat's panel and on the header that mirrors it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/match/RefList.h"
#include "game/match/ZandriManager.h"
#include "game/shell/PlaySettings.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

namespace {

// A small gap between the pop-up and the cards of its line.
constexpr float kLineGap = 8;

engine::Vec2 sizeOf(const engine::SceneObject& object) {
    const auto* rect = object.getComponent<engine::RectTransform>();
    return rect ? rect->size() : engine::Vec2{0, 0};
}

} // namespace

void ZandriManager::placeLinePopup(const SlotsGird& line) {
    engine::SceneObject* anchor = LinePopupAnchor.get();
    if (anchor == nullptr || !txtScoreAnimation) return;
    std::vector<engine::Vec2> cells;
    for (const auto& slot : line.slots)
        if (const Slot* cell = slot.get()) {
            const engine::Vec3 p = cell->gameObject().position();
            cells.push_back({p.x, p.y});
        }
    if (cells.size() < 3) return;

    // Positions in the anchor's parent, whose rectangle bounds the pop-up.
    engine::SceneObject* frame = anchor->parent();
    const engine::Vec3 origin3 = frame ? frame->position() : engine::Vec3{0, 0, 0};
    const engine::Vec2 origin{origin3.x, origin3.y};
    const engine::Vec2 bounds = frame ? sizeOf(*frame) : engine::Vec2{0, 0};
    const engine::Vec2 popup = sizeOf(txtScoreAnimation->gameObject());
    const engine::Vec2 cell = line.slots[0] ? sizeOf(line.slots[0]->gameObject()) : engine::Vec2{0, 0};

    std::vector<engine::Vec2> local;
    engine::Vec2 centre{0, 0};
    for (const engine::Vec2& c : cells) {
        local.push_back(c - origin);
        centre = centre + (c - origin) * (1.0f / static_cast<float>(cells.size()));
    }
    const engine::Vec2 along = cells.back() - cells.front();
    const float length = std::hypot(along.x, along.y);
    if (length <= 0) return;
    engine::Vec2 d{along.x / length, along.y / length};
    if (d.y < -1e-3f || (std::abs(d.y) <= 1e-3f && d.x < 0)) d = d * -1.0f; // pointing up, or right

    // The space the pop-up takes while it rises from p, and whether it keeps
    // clear of the line's cards (with their outlines).
    const auto clear = [&](engine::Vec2 p) {
        for (const engine::Vec2& c : local) {
            const bool apartX = std::abs(p.x - c.x) >= (popup.x + cell.x) / 2 + kLineGap;
            const float low = p.y - popup.y / 2, high = p.y + LinePopupRise + popup.y / 2;
            const bool apartY = low >= c.y + cell.y / 2 + kLineGap || high <= c.y - cell.y / 2 - kLineGap;
            if (!apartX && !apartY) return false;
        }
        return true;
    };
    // Kept on the board, rise included.
    const float xLimit = std::max(0.0f, (bounds.x - popup.x) / 2);
    const float yLow = -bounds.y / 2 + popup.y / 2;
    const float yHigh = std::max(yLow, bounds.y / 2 - popup.y / 2 - LinePopupRise);
    const auto onBoard = [&](engine::Vec2 p) {
        return engine::Vec2{std::clamp(p.x, -xLimit, xLimit), std::clamp(p.y, yLow, yHigh)};
    };

    // Moves out from the line's middle until the pop-up is clear of the
    // line: first to the side above it (a column: towards the board's middle),
    // then the other side, then past either end.
    engine::Vec2 side{-d.y, d.x};
    if (std::abs(side.y) <= 1e-3f ? side.x * centre.x > 0 : side.y < 0) side = side * -1.0f;
    const engine::Vec2 start{centre.x, centre.y - LinePopupRise / 2};
    engine::Vec2 place = onBoard(start + side * ((popup.y + cell.y) / 2));
    bool found = false;
    for (const engine::Vec2 direction : {side, side * -1.0f, d, d * -1.0f}) {
        for (float distance = 0; distance <= bounds.x + bounds.y && !found; distance += 2) {
            const engine::Vec2 p = onBoard(start + direction * distance);
            if (clear(p)) {
                place = p;
                found = true;
            }
        }
        if (found) break;
    }
    anchor->setLocalPosition({place.x, place.y, 0});
}

void ZandriManager::showSeatScore(int seat, int score) {
    const std::string text = std::to_string(score);
    if (PlayerUI* panel = refAt(UIPlayer, seat); panel && panel->txtPlayerScore) panel->txtPlayerScore->text = text;
    // The header mirrors the seat whose turn it is, which is the seat scoring.
    if (seat == CurrentTurn)
        if (PlayerUI* mirror = CurrentPlayerUI.get(); mirror && mirror->txtPlayerScore)
            mirror->txtPlayerScore->text = text;
}

void ZandriManager::countScoreUp(int seat, int from, int to) {
    if (countUp_.isRunning()) stopRoutine(countUp_);
    countUp_ = startRoutine(CountUpRoutine(seat, from, to, ScoreCountUp * PlaySettings::animationFactor()));
}

engine::Routine ZandriManager::CountUpRoutine(int seat, int from, int to, float seconds) {
    for (float t = 0; t < seconds; t += engine().time().deltaTime()) {
        showSeatScore(seat, from + static_cast<int>(std::lround(static_cast<float>(to - from) * t / seconds)));
        co_await engine::NextFrame{};
    }
    showSeatScore(seat, to);
}

void ZandriManager::playResultSound() {
    if (!SoundManager::Instance) return;
    // Against the computer the other-seat sound says the computer won; a
    // match of people always has a person who won.
    const PlayerUI* human = refAt(UIPlayer, 0);
    const PlayerUI* computer = refAt(UIPlayer, 1);
    const bool computerWon = TitleScreen::ISAION && human && computer && computer->Score > human->Score;
    SoundManager::Instance->playMatchResult(!computerWon);
}

} // namespace Zandri
