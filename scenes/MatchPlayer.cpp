/*
 * Drives a match from outside: state is read from the live controller, and moves are made only as
 * pointer input through the runner, so each drop passes the game's own checks. A whole match is a
 * loop that waits for an open turn, lets it be played, run out or be taken by the computer, and
 * adds the turn's report to the totals. The waits share one frame length, and the random choices
 * share one generator, so the order of draws is part of what a seed reproduces.
 */
#include "scenes/MatchPlayer.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/ui/rect_transform.h"
#include "game/match/DraggingCard.h"
#include "game/shell/TitleScreen.h"
#include "platform/ads.h"
#include "platform/control.h"

namespace scenes {

using namespace engine;

// This seed serves direct calls such as playTurn; playWholeMatch seeds the generator again from
// its options.
MatchPlayer::MatchPlayer(Engine& engine, HeadlessRunner& runner, std::uint64_t seed)
    : engine_(engine), runner_(runner), chooser_(seed) {}

// The controller is looked up on each call and not stored, so a reloaded scene is picked up by
// itself.
Zandri::ZandriManager& MatchPlayer::manager() const {
    Zandri::ZandriManager* m = Zandri::ZandriManager::Instance.get();
    if (m == nullptr) throw NoMatchError("the match scene is not loaded");
    return *m;
}

bool MatchPlayer::isComputerSeat(int seat) const { return TitleScreen::ISAION && seat == 1; }

// Without a winner screen object the match counts as unfinished; without a controller this throws,
// so callers that may outlive the match ask hasMatch first.
bool MatchPlayer::finished() const {
    const SceneObject* result = manager().GameCompletUI.get();
    return result != nullptr && result->activeSelf();
}

// An unknown seat or a missing hand gives an empty list, not an error. Children without a
// DraggingCard are skipped, as they cannot be dragged.
std::vector<SceneObject*> MatchPlayer::handCards(int seat) const {
    std::vector<SceneObject*> cards;
    const auto& hands = manager().PlayersDeck;
    if (seat < 0 || static_cast<std::size_t>(seat) >= hands.size() || !hands[static_cast<std::size_t>(seat)])
        return cards;
    for (SceneObject* child : hands[static_cast<std::size_t>(seat)]->children())
        if (child->activeSelf() && child->getComponent<DraggingCard>() != nullptr) cards.push_back(child);
    return cards;
}

std::vector<int> MatchPlayer::emptyCells() const {
    std::vector<int> empty;
    const auto& slots = manager().Slots;
    // A CardIndex of -1 marks a free cell. The position in Slots is kept as the cell number, so
    // missing entries are skipped without shifting the others.
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i]->CardIndex == -1) empty.push_back(static_cast<int>(i));
    return empty;
}

Slot& MatchPlayer::cell(int index) const {
    const auto& slots = manager().Slots;
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size())
        throw std::out_of_range("board cell " + std::to_string(index));
    return slots[static_cast<std::size_t>(index)].checked();
}

std::vector<int> MatchPlayer::scores() const {
    // The winner screen reorders UIPlayer, so a panel's seat is read from its
    // object's name ("UIPlayer" and the seat index), which the scene gives it.
    const Zandri::ZandriManager& m = manager();
    // A negative player count is raised to 0 first, as it would otherwise turn into a huge
    // unsigned size.
    std::vector<int> out(static_cast<std::size_t>(std::max(m.NoOfPlayers, 0)), 0);
    constexpr std::string_view prefix = "UIPlayer";
    for (const auto& panel : m.UIPlayer) {
        if (!panel) continue;
        const std::string_view name = panel->gameObject().name();
        if (!name.starts_with(prefix)) continue;
        int seat = -1;
        const std::string_view digits = name.substr(prefix.size());
        // "UIPlayer2" gives seat 2. If no digits follow the prefix, seat stays -1 and the panel is
        // passed over; panels beyond the player count are dropped too.
        std::from_chars(digits.data(), digits.data() + digits.size(), seat);
        if (seat >= 0 && static_cast<std::size_t>(seat) < out.size())
            out[static_cast<std::size_t>(seat)] = panel->Score;
    }
    return out;
}

Vec2 MatchPlayer::screenCentre(const SceneObject& object) {
    if (auto* rect = object.getComponent<RectTransform>()) return rect->screenRect().center();
    return object.position().xy();
}

void MatchPlayer::step() { runner_.frame(waitFrame_); }

// Shares of 0 and 1 are settled without a draw, so switching such an option off leaves the later
// card and cell choices of a seed unchanged.
bool MatchPlayer::chance(double share) {
    if (share <= 0) return false;
    if (share >= 1) return true;
    return chooser_.value() < static_cast<float>(share);
}

bool MatchPlayer::dragCardToCell(SceneObject& card, int cellIndex, int steps) {
    Slot& target = cell(cellIndex);
    runner_.drag(screenCentre(card), screenCentre(target.gameObject()), steps);
    // Success is read from the card's parent, not from whose turn it is, because the turn may
    // already have moved on within the drop.
    return card.parent() == &target.gameObject();
}

bool MatchPlayer::waitForTurnChangeFrom(int seat, float maxSeconds) {
    const double until = engine_.time().timePrecise() + maxSeconds;
    // The seat is compared before any frame runs, so a change that happened earlier returns true
    // at once. The limit is in game time, not wall time.
    while (!finished() && currentSeat() == seat) {
        if (engine_.time().timePrecise() > until) return false;
        step();
    }
    return true;
}

bool MatchPlayer::waitForOpenTurn(float maxSeconds) {
    const double until = engine_.time().timePrecise() + maxSeconds;
    for (;;) {
        // The winner screen's ad is left to whoever plays on. An ad can
        // cover a turn that is already open: the game goes on under it, but
        // no touch reaches the board.
        if (finished()) return true;
        closeFullScreenAd();
        // Checked after the ad has been dealt with, since an open turn under an ad could not be
        // played.
        if (turnOpen()) return true;
        if (engine_.time().timePrecise() > until) return false;
        // A tap takes the place of the plain frame; the loop then looks at everything afresh.
        if (!tapHandOverCover()) step();
    }
}

bool MatchPlayer::closeFullScreenAd() {
    if (!platform::ads::MobileAds::isFullScreenContentShowing()) return false;
    return platform::adsClose();
}

bool MatchPlayer::tapHandOverCover() {
    if (!hasMatch()) return false;
    const Zandri::ZandriManager& m = manager();
    const SceneObject* cover = m.HandOverCover.get();
    // The cover must be visible through all its parents, as a tap on a hidden one would land on
    // something else.
    if (!m.HandCovered() || cover == nullptr || !cover->activeInHierarchy()) return false;
    runner_.click(screenCentre(*cover));
    return true;
}

std::optional<PlannedMove> MatchPlayer::randomLegalMove() {
    const std::vector<SceneObject*> hand = handCards(currentSeat());
    const std::vector<int> empty = emptyCells();
    if (hand.empty() || empty.empty()) return std::nullopt;
    PlannedMove move;
    // The upper bound is the list's size, one past the last index. The card is drawn before the
    // cell, and swapping the two would change what a seed plays.
    move.card = hand[static_cast<std::size_t>(chooser_.range(0, static_cast<int>(hand.size())))];
    move.cell = empty[static_cast<std::size_t>(chooser_.range(0, static_cast<int>(empty.size())))];
    return move;
}

TurnReport MatchPlayer::playTurn(const Strategy& strategy) {
    TurnReport report;
    // Read before the drag: a placement that scores nothing changes the turn during the drop, and
    // the wait below would then watch the wrong seat.
    report.seat = currentSeat();
    report.computer = isComputerSeat(report.seat);
    const std::optional<PlannedMove> move = strategy ? strategy(*this) : randomLegalMove();
    // No usable move means the turn is left to run out, and the report comes from there.
    if (!move || !move->card || move->cell < 0) return timeOutTurn(false);
    if (dragCardToCell(*move->card, move->cell)) {
        report.cell = move->cell;
    } else {
        report.refused = true;
    }
    waitForTurnChangeFrom(report.seat);
    // A refused drop is not tried again, so such a turn is reported as both refused and timed out.
    report.timedOut = report.cell < 0;
    return report;
}

TurnReport MatchPlayer::timeOutTurn(bool holdDrag) {
    TurnReport report;
    report.seat = currentSeat();
    report.computer = isComputerSeat(report.seat);
    report.timedOut = true;
    // With no card or no free cell there is nothing to hold, and the turn runs out as a plain
    // time-out.
    const std::optional<PlannedMove> move = holdDrag ? randomLegalMove() : std::nullopt;
    if (move) {
        // Pick the card up and hold it over its cell until the turn ends,
        // then let go where it is: the drop must be refused. The pointer does
        // not move after the time-out, as a later move would still drag the
        // card (which may by then lie in the next seat's hand).
        const Vec2 from = screenCentre(*move->card);
        const Vec2 to = screenCentre(cell(move->cell).gameObject());
        runner_.press(from);
        // Four moves at 25, 50, 75 and 100 percent of the way, the last exactly on the target, so
        // the release adds no further travel.
        for (int i = 1; i <= 4; ++i) runner_.move(from + (to - from) * (0.25f * static_cast<float>(i)));
        waitForTurnChangeFrom(report.seat);
        runner_.release(to);
        report.heldThroughTimeout = true;
        report.refused = cell(move->cell).CardIndex == -1;
    } else {
        waitForTurnChangeFrom(report.seat);
    }
    return report;
}

MatchResult MatchPlayer::playWholeMatch(const Options& options) {
    // Seeding here makes the player's choices depend on the options alone, whatever was drawn
    // before.
    chooser_.seed(options.seed);
    waitFrame_ = std::clamp(options.waitFrameSeconds, 1e-3f, 1.0f / 3.0f);
    MatchResult result;
    const double start = engine_.time().timePrecise();
    const double until = start + options.maxGameSeconds;
    while (engine_.time().timePrecise() < until) {
        if (!waitForOpenTurn(static_cast<float>(until - engine_.time().timePrecise()))) break;
        // The wait also returns true for a finished match, so this must come before a turn is
        // counted.
        if (finished()) break;
        if (options.onTurnStart) options.onTurnStart(*this);
        TurnReport report;
        const int seat = currentSeat();
        if (isComputerSeat(seat)) {
            report.seat = seat;
            report.computer = true;
            // The computer's move is found by comparing the free cells: {3, 10, 24} before and {3,
            // 24} after means it filled cell 10.
            const std::vector<int> before = emptyCells();
            waitForTurnChangeFrom(seat);
            const std::vector<int> after = emptyCells();
            for (int c : before)
                if (std::find(after.begin(), after.end(), c) == after.end()) report.cell = c;
            report.timedOut = report.cell < 0;
        } else if (chance(options.timeoutShare)) {
            // The second share applies only to turns already chosen to run out: 0.5 and 0.2 hold a
            // drag in about a tenth of human turns.
            report = timeOutTurn(chance(options.heldDragShare));
        } else {
            report = playTurn(options.strategy);
        }
        ++result.turns;
        if (report.cell >= 0) ++result.placements;
        if (report.timedOut) ++result.timeouts;
        // A held drag is expected to be refused, so it counts as a time-out only; an ordinary
        // refused drop counts in both totals.
        if (report.refused && !report.heldThroughTimeout) ++result.refusedDrops;
        if (options.onTurnEnd) options.onTurnEnd(*this, report);
    }
    // Later direct calls wait at the default frame length again.
    waitFrame_ = HeadlessRunner::kFrame;
    // A callback or the game may have left the match scene by now, and reading it without this
    // check would throw.
    result.finished = hasMatch() && finished();
    result.scores = hasMatch() ? scores() : std::vector<int>{};
    result.gameSeconds = engine_.time().timePrecise() - start;
    return result;
}

} // namespace scenes
