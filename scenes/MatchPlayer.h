#pragma once
// Plays the match scene the way people would: it reads the match controller's
// state (current seat, hand cards, empty cells) and drags hand cards from
// their screen rectangles onto board cells through the engine's pointer
// events. Tests, benchmarks and the automation driver share it.
//
//     engine::HeadlessRunner runner(engine);
//     runner.loadScene(scenes::kMatchSceneIndex);
//     scenes::MatchPlayer player(engine, runner);
//     auto result = player.playWholeMatch({});
//
// While it waits for a turn to open it does what a person holding the device
// would: it closes a full-screen advertisement that covers the game (the
// winner screen shows one) and, with "Cover hands" on between people, taps
// the hand-over cover to take its seat's hand.
//
// The player's own choices (which card, which cell, which turns to let run
// out) come from its own generator, seeded by the options, so they never
// disturb the game's shared generator.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "game/match/Slot.h"
#include "game/match/ZandriManager.h"

namespace scenes {

// Thrown when the match scene is not loaded (no live match controller).
class NoMatchError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct PlannedMove {
    engine::Ref<engine::SceneObject> card; // a card object of the current hand
    int cell = -1;                         // index of an empty board cell
};

// What happened in one turn, as the player saw it.
struct TurnReport {
    int seat = -1;
    bool computer = false;
    bool timedOut = false;           // the turn ran out without a placement
    bool heldThroughTimeout = false; // a drag was still held when it ran out
    int cell = -1;                   // the cell that was filled, or -1
    bool refused = false;            // the player's drop was not taken
};

struct MatchResult {
    bool finished = false; // the winner screen is shown
    int turns = 0;
    int placements = 0; // cards placed after the four start cards
    int timeouts = 0;
    int refusedDrops = 0;
    std::vector<int> scores; // per seat, seat order
    double gameSeconds = 0;  // game time the match took
};

class MatchPlayer {
public:
    // Picks the move for the current human seat, or nothing to let the turn run out.
    using Strategy = std::function<std::optional<PlannedMove>(MatchPlayer&)>;

    struct Options {
        // Frame length while waiting (scoring runs, the computer, time-outs).
        // Drags always use 1/60 s frames. Up to 1/3 s is honoured.
        float waitFrameSeconds = engine::HeadlessRunner::kFrame;
        // Share of human turns left to run out, and of those the share in
        // which a drag is held until the turn ends.
        double timeoutShare = 0.0;
        double heldDragShare = 0.0;
        std::uint64_t seed = 1;
        Strategy strategy; // default: a random legal move
        float maxGameSeconds = 4 * 3600.0f;
        // Called when a turn opens (before the player acts) and when it ended.
        std::function<void(MatchPlayer&)> onTurnStart;
        std::function<void(MatchPlayer&, const TurnReport&)> onTurnEnd;
    };

    MatchPlayer(engine::Engine& engine, engine::HeadlessRunner& runner, std::uint64_t seed = 1);

    engine::Engine& engine() { return engine_; }
    engine::HeadlessRunner& runner() { return runner_; }

    // ---- reading the match ----
    // Throws NoMatchError when no match controller is live.
    Zandri::ZandriManager& manager() const;
    bool hasMatch() const { return static_cast<bool>(Zandri::ZandriManager::Instance); }
    int currentSeat() const { return manager().CurrentTurn; }
    bool isComputerSeat(int seat) const;
    // A turn is open from its turn change until its placement is recorded.
    bool turnOpen() const { return manager().acceptsPlacement(); }
    bool finished() const;
    // The card objects of a seat's hand, in hand order (active ones only).
    std::vector<engine::SceneObject*> handCards(int seat) const;
    std::vector<int> emptyCells() const;
    Slot& cell(int index) const;
    std::vector<int> scores() const;
    // Centre of an object's rectangle in screen pixels.
    static engine::Vec2 screenCentre(const engine::SceneObject& object);

    // ---- acting ----
    // Drags `card` from its centre to the cell's centre and releases it there;
    // returns whether the cell then holds that card.
    bool dragCardToCell(engine::SceneObject& card, int cellIndex, int steps = 6);
    // Runs frames until the current seat changes or the match ends; returns
    // false when `maxSeconds` of game time pass first.
    bool waitForTurnChange(float maxSeconds = 120.0f) { return waitForTurnChangeFrom(currentSeat(), maxSeconds); }
    // The same from a seat read earlier: a placement that scores nothing
    // changes the turn inside the frame that dropped the card.
    bool waitForTurnChangeFrom(int seat, float maxSeconds = 120.0f);
    // Runs frames until a turn is open or the match ended, closing a
    // full-screen ad and tapping the hand-over cover on the way.
    bool waitForOpenTurn(float maxSeconds = 120.0f);
    // Closes the full-screen ad on screen; false when none is shown.
    bool closeFullScreenAd();
    // Taps the hand-over cover when it hides the current seat's hand; false
    // when no cover is shown.
    bool tapHandOverCover();
    std::optional<PlannedMove> randomLegalMove();
    // Plays the move the strategy picks (or a random legal move) for the
    // current human seat and waits for the turn to change.
    TurnReport playTurn(const Strategy& strategy = {});
    bool playRandomLegalMove() { return playTurn().cell >= 0; }
    // Lets the current turn run out, optionally holding a drag until it does.
    TurnReport timeOutTurn(bool holdDrag);
    // Plays until the winner screen shows (or time runs out); the computer's
    // turns are only waited for.
    MatchResult playWholeMatch(const Options& options);

private:
    void step();
    bool chance(double share);

    engine::Engine& engine_;
    engine::HeadlessRunner& runner_;
    engine::Random chooser_;
    float waitFrame_ = engine::HeadlessRunner::kFrame;
};

} // namespace scenes
