// Soak of the match scene: seeded whole matches in every mode, played through
// the pointer like a careless person would (legal and illegal drags, cards
// held across turn changes and released late, turns left to run out,
// rewarded offers taken or declined; between people, every other seed with
// "Cover hands" on, the hand-over cover tapped, fumbled under or left lying),
// with the match's invariants checked after every step:
//
//   - the 52 cards are all there, each once, each in one place (a cell, a
//     hand, the pile, or on its way to a cell as the computer's move);
//   - a cell holds at most one card, and the card it records is the one on it;
//   - what the controller counts (cells, hands, the draw list) adds up to 52;
//   - scores only grow, and only by the points of the lines a placement
//     completed, for the seat whose turn it was and whose hand the card came
//     from (checked against an oracle written from the rules);
//   - seats take turns in order, and every match reaches the winner screen;
//   - under the hand-over cover no hand shows, no placement is taken and the
//     turn's time stands still; a tap on it shows the hand and opens the turn.
//
//     match_soak [--matches N] [--seed S] [--mode K] [--quiet]
//
// Match i plays mode i % 7 (or mode K throughout) with seed S + i; a failure
// prints the command that replays that one match. Exit code 0 when every
// match held.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "game/match/DraggingCard.h"
#include "game/match/ZandriManager.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/MyAdManager.h"
#include "game/shell/CardOptionsPanel.h"
#include "game/shell/ProcessState.h"
#include "game/shell/TitleScreen.h"
#include "platform/control.h"
#include "scenes/MatchPlayer.h"
#include "scenes/MatchScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/match_oracle.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

struct Mode {
    int players;
    bool computer;
    bool combo;
    const char* name;
};

constexpr Mode kModes[] = {
    {2, true, true, "computer"},    {2, false, false, "two"},        {2, false, true, "two-combo"},
    {3, false, false, "three"},     {3, false, true, "three-combo"}, {4, false, false, "four"},
    {4, false, true, "four-combo"},
};
constexpr int kModeCount = static_cast<int>(std::size(kModes));

struct Failure {
    std::string message;
};

struct Totals {
    int matches = 0, turns = 0, placements = 0, refused = 0, lateReleases = 0, timeouts = 0, offers = 0, rewards = 0,
        steps = 0, coveredMatches = 0, handOvers = 0;
};

class Soak {
public:
    Soak(const Mode& mode, std::uint64_t seed, Totals& totals)
        : mode_(mode),
          seed_(seed),
          totals_(totals),
          engine_(engine::EngineOptions{{720, 1280}, seed}),
          runner_(engine_),
          player_(engine_, runner_, seed),
          chooser_(seed * 7919 + 13),
          covered_(!mode.computer && seed % 2 == 0) {}

    void play() {
        Zandri::ResetProcessState();
        TitleScreen::NoOfPlayers = mode_.players;
        TitleScreen::ISAION = mode_.computer;
        TitleScreen::ISComboModeOn = mode_.combo;
        platform::configure({});
        ADMOBCONSTANT::IsShowBanner = false; // its strip would cover the hand tray
        // Between people, every other seed plays with "Cover hands" on: each
        // turn after the first opens under the hand-over cover.
        engine_.prefs().setInt(std::string(CardOptionsPanel::PrivateHandOverKey), covered_ ? 1 : 0);
        scenes::registerGameScenes(engine_);
        runner_.loadScene(scenes::kMatchSceneIndex);
        if (mode_.computer) {
            // Ads started and consented to, so the rewarded offer appears.
            MyAdManager::Instance().Init();
            runner_.runUntil([] { return platform::adsAnswerConsent(true); }, 5.0f);
            runner_.runUntil([] { return platform::adsStatus().rewarded == "loaded"; }, 5.0f);
            runner_.loadScene(scenes::kMatchSceneIndex);
        }
        start();
        // 49 turns of at most 30 s, the computer's and the scoring runs'
        // seconds, late releases and rewarded ads: far less than two hours.
        const double until = now() + 2 * 3600.0;
        while (!player_.finished()) {
            if (now() > until) fail("the match did not finish within two hours of game time");
            act();
        }
        // Over: nothing moves any more.
        for (int i = 0; i < 40; ++i) wait(0.5f);
        if (player_.manager().acceptsPlacement()) fail("a turn is open after the end");
        if (!player_.emptyCells().empty()) fail("the winner screen shows with empty cells");
        ++totals_.matches;
        if (covered_) ++totals_.coveredMatches;
    }

private:
    double now() const { return engine_.time().timePrecise(); }
    Zandri::ZandriManager& m() { return player_.manager(); }

    [[noreturn]] void fail(const std::string& what) {
        std::ostringstream out;
        out << "mode " << mode_.name << (covered_ ? " (hands covered)" : "") << ", seed " << seed_ << ", step "
            << steps_ << ", game time " << now() << " s: " << what;
        throw Failure{out.str()};
    }

    // ---- what the soak remembers between steps ----
    void start() {
        // The match's card objects, made once at its start: every later step
        // looks at these 52 (and finds out if one is gone) instead of the tree.
        engine_.forEachObject([&](SceneObject& o) {
            if (auto* card = o.getComponent<DraggingCard>(); card != nullptr && &o != m().DragPrefab.get())
                cards_.push_back({&o, card});
        });
        if (cards_.size() != 52) fail(std::to_string(cards_.size()) + " card objects at the start");
        // The board's cells, by object, so that a card's place is found without
        // asking each parent for its components.
        for (int i = 0; i < 49; ++i) cellOf_.emplace_back(&player_.cell(i).gameObject(), i);
        std::sort(cellOf_.begin(), cellOf_.end(), byObject);
        owners_.fill(-1);
        scores_ = player_.scores();
        expected_ = std::vector<int>(scores_.size(), 0);
        board_ = boardNow();
        seat_ = player_.currentSeat();
        check();
    }

    scenetest::OracleBoard boardNow() {
        scenetest::OracleBoard board;
        for (int i = 0; i < 49; ++i) {
            const Slot& cell = player_.cell(i);
            if (cell.CardIndex != -1 && cell.card)
                board[static_cast<std::size_t>(i)] = scenetest::OracleCard{cell.card->cardvalue,
                                                                           static_cast<int>(cell.card->cardtype)};
        }
        return board;
    }

    using CellEntry = std::pair<const SceneObject*, int>;
    static bool byObject(const CellEntry& a, const CellEntry& b) {
        return std::less<const SceneObject*>{}(a.first, b.first);
    }
    // The index of the board cell `object` is, or -1.
    int cellIndexOf(const SceneObject* object) const {
        const auto at = std::lower_bound(cellOf_.begin(), cellOf_.end(), CellEntry{object, -1}, byObject);
        return at != cellOf_.end() && at->first == object ? at->second : -1;
    }

    // ---- the invariants, after every step ----
    // Runs after every frame and every pointer event, so it keeps to fixed
    // arrays indexed by card and cell: a step of the soak is mostly the
    // game's own frame.
    void check() {
        ++steps_;
        ++totals_.steps;
        Zandri::ZandriManager& match = m();
        constexpr int kNoSeat = -1;
        std::array<bool, 52> seen{};
        std::array<int, 49> cardsOnCell{};
        std::array<int, 52> owners;
        owners.fill(kNoSeat);
        std::array<const SceneObject*, 4> hands{};
        const int handCount = std::min(static_cast<int>(match.PlayersDeck.size()), static_cast<int>(hands.size()));
        for (int seat = 0; seat < handCount; ++seat)
            hands[static_cast<std::size_t>(seat)] = match.PlayersDeck[static_cast<std::size_t>(seat)].get();
        int distinct = 0, onCells = 0, inHands = 0, inPile = 0, inFlight = 0, flying = -1;
        for (const TrackedCard& tracked : cards_) {
            const SceneObject* o = tracked.object.get();
            if (o == nullptr) fail("a card object was destroyed");
            const DraggingCard* card = tracked.card.get();
            if (card == nullptr || !card->cards) fail("a card object without its card");
            const int index = card->cards->cardindex;
            if (index < 0 || index >= 52) fail("a card with the index " + std::to_string(index));
            if (seen[static_cast<std::size_t>(index)]) fail("card " + std::to_string(index) + " is in two places");
            seen[static_cast<std::size_t>(index)] = true;
            ++distinct;
            const SceneObject* parent = o->parent();
            if (parent == nullptr) fail("a card lies outside the table");
            if (const int cell = cellIndexOf(parent); cell >= 0) {
                ++onCells;
                ++cardsOnCell[static_cast<std::size_t>(cell)];
            } else if (parent->getComponent<Slot>() != nullptr) {
                fail("a card lies on a cell that is not on the board: " + parent->path());
            } else if (parent == match.DragParent.get()) {
                ++inPile;
            } else if (parent == match.BoardParent.get()) {
                ++inFlight;
                flying = index;
            } else if (const auto seat = static_cast<int>(std::find(hands.begin(), hands.begin() + handCount, parent) -
                                                          hands.begin());
                       seat < handCount) {
                ++inHands;
                owners[static_cast<std::size_t>(index)] = seat;
            } else {
                fail("a card lies under " + parent->path());
            }
        }
        if (distinct != 52) fail(std::to_string(distinct) + " cards instead of 52");
        if (inFlight > 1) fail("more than one card on its way to a cell");
        for (int i = 0; i < 49; ++i) {
            Slot& cell = player_.cell(i);
            const int here = cardsOnCell[static_cast<std::size_t>(i)];
            if (here > 1) fail("cell " + std::to_string(i) + " holds " + std::to_string(here) + " cards");
            const SceneObject* item = cell.item();
            const auto* card = item ? item->getComponent<DraggingCard>() : nullptr;
            if ((cell.CardIndex != -1) != (card != nullptr))
                fail("cell " + std::to_string(i) + " records " + std::to_string(cell.CardIndex) + " but holds " +
                     (card ? "a card" : "nothing"));
            if (card && card->cards && card->cards->cardindex != cell.CardIndex)
                fail("cell " + std::to_string(i) + " records another card than it holds");
        }
        // What the controller counts: against the computer the draw list is
        // the undealt pile; in multi-player mode it also holds the dealt hand.
        const int listed = static_cast<int>(match.LocalDeckCard.size());
        const int counted = mode_.computer ? onCells + inHands + listed + inFlight : onCells + listed + inFlight;
        if (counted != 52)
            fail(std::to_string(onCells) + " on the board + " + std::to_string(inHands) + " in hands + " +
                 std::to_string(listed) + " listed + " + std::to_string(inFlight) + " moving do not make 52");

        // Placements and scores.
        const scenetest::OracleBoard board = boardNow();
        int placed = -1;
        for (int i = 0; i < 49; ++i) {
            const auto& before = board_[static_cast<std::size_t>(i)];
            const auto& after = board[static_cast<std::size_t>(i)];
            if (before && !(after && *after == *before)) fail("cell " + std::to_string(i) + " lost its card");
            if (!before && after) {
                if (placed >= 0) fail("two cards placed in one step");
                placed = i;
            }
        }
        if (placed >= 0) {
            // The cell's record was checked against the card lying on it above.
            const int index = player_.cell(placed).CardIndex;
            const int from = owners_[static_cast<std::size_t>(index)];
            const bool fromFlight = lastInFlight_ == index;
            if (from == kNoSeat && !fromFlight)
                fail("the card on cell " + std::to_string(placed) + " came from no hand");
            const int owner = from != kNoSeat ? from : 1; // the computer's move
            if (owner != seat_)
                fail("seat " + std::to_string(owner) + "'s card placed in seat " + std::to_string(seat_) + "'s turn");
            expected_[static_cast<std::size_t>(seat_)] += scenetest::placementPoints(board, placed, mode_.combo);
            ++totals_.placements;
        }
        board_ = board;
        const std::vector<int> scores = player_.scores();
        for (std::size_t s = 0; s < scores.size(); ++s) {
            if (scores[s] < scores_[s]) fail("seat " + std::to_string(s) + "'s score went down");
            if (scores[s] > expected_[s])
                fail("seat " + std::to_string(s) + " has " + std::to_string(scores[s]) + " points, its lines give " +
                     std::to_string(expected_[s]));
        }
        scores_ = scores;
        const int seat = player_.currentSeat();
        if (seat != seat_) {
            if (seat != (seat_ + 1) % mode_.players)
                fail("seat " + std::to_string(seat) + " follows seat " + std::to_string(seat_));
            seat_ = seat;
            ++totals_.turns;
        }
        if (match.HandCovered()) {
            if (!covered_) fail("the hand-over cover shows with \"Cover hands\" off");
            if (match.acceptsPlacement()) fail("a placement is taken under the hand-over cover");
            for (int s = 0; s < handCount; ++s)
                if (hands[static_cast<std::size_t>(s)] && hands[static_cast<std::size_t>(s)]->activeInHierarchy())
                    fail("seat " + std::to_string(s) + "'s hand shows under the hand-over cover");
        }
        if (match.acceptsPlacement() && scores != expected_)
            fail("a turn opened before the points of the last placement were all given");
        owners_ = owners;
        lastInFlight_ = flying;
    }

    // ---- the person ----
    void wait(float seconds) {
        const float frame = 0.1f + 0.23f * chooser_.value();
        for (float t = 0; t < seconds && !player_.finished(); t += frame) {
            runner_.frame(frame);
            check();
        }
    }
    void press(Vec2 at) {
        runner_.press(at);
        check();
    }
    void move(Vec2 at) {
        runner_.move(at);
        check();
    }
    void release(Vec2 at) {
        runner_.release(at);
        check();
    }
    int pick(int n) { return chooser_.range(0, n); }
    Vec2 cellPoint(int i) { return scenes::MatchPlayer::screenCentre(player_.cell(i).gameObject()); }
    Vec2 anywhere() { return {chooser_.value() * 720.0f, chooser_.value() * 1280.0f}; }

    void drag(Vec2 from, Vec2 to, bool expectPlaced) {
        const int before = static_cast<int>(player_.emptyCells().size());
        press(from);
        const int steps = 2 + pick(7);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        release(to);
        const bool placed = static_cast<int>(player_.emptyCells().size()) < before;
        if (!expectPlaced && placed) fail("an illegal drag placed a card");
        if (!placed) ++totals_.refused;
    }

    void act() {
        if (player_.finished()) return;
        const int seat = player_.currentSeat();
        if (m().HandCovered()) return handOver(seat);
        const bool humanTurnOpen = m().acceptsPlacement() && !player_.isComputerSeat(seat);
        const auto hand = player_.handCards(seat);
        const auto empty = player_.emptyCells();
        const int roll = pick(100);
        if (!humanTurnOpen || hand.empty() || empty.empty()) {
            // Someone else's turn, a scoring run: mostly wait, sometimes fumble.
            if (roll < 12 && !hand.empty() && !empty.empty() && !player_.isComputerSeat(seat)) {
                drag(scenes::MatchPlayer::screenCentre(
                         *hand[static_cast<std::size_t>(pick(static_cast<int>(hand.size())))]),
                     cellPoint(empty[static_cast<std::size_t>(pick(static_cast<int>(empty.size())))]), false);
            } else if (roll < 20) {
                lateRelease(hand);
            } else {
                wait(0.3f + chooser_.value());
            }
            return;
        }
        SceneObject* card = hand[static_cast<std::size_t>(pick(static_cast<int>(hand.size())))];
        const int cell = empty[static_cast<std::size_t>(pick(static_cast<int>(empty.size())))];
        if (roll < 55) {
            drag(scenes::MatchPlayer::screenCentre(*card), cellPoint(cell), true);
        } else if (roll < 65) {
            // Onto a cell that already holds a card, or anywhere on the screen.
            const int full = pick(49);
            const bool occupied = player_.cell(full).CardIndex != -1;
            drag(scenes::MatchPlayer::screenCentre(*card), occupied ? cellPoint(full) : anywhere(), !occupied);
        } else if (roll < 75) {
            lateRelease(hand);
        } else if (roll < 82) {
            ++totals_.timeouts;
            const int turn = seat;
            const double until = now() + 40.0;
            while (!player_.finished() && player_.currentSeat() == turn && now() < until) wait(1.0f);
        } else if (roll < 90 && mode_.computer && seat == 0) {
            offer();
        } else {
            wait(0.2f + 2.0f * chooser_.value());
        }
    }

    // The device is passed on: the next seat mostly takes it and taps the
    // cover, sometimes fumbles for a card under it first, or leaves it lying
    // for longer than a turn (whose time has not started yet).
    void handOver(int seat) {
        const int roll = pick(100);
        const auto hand = player_.handCards(seat);
        const auto empty = player_.emptyCells();
        if (roll < 10 && !hand.empty() && !empty.empty()) {
            drag(
                scenes::MatchPlayer::screenCentre(*hand[static_cast<std::size_t>(pick(static_cast<int>(hand.size())))]),
                cellPoint(empty[static_cast<std::size_t>(pick(static_cast<int>(empty.size())))]), false);
        } else if (roll < 13) {
            wait(32.0f + 4.0f * chooser_.value());
            if (player_.currentSeat() != seat || !m().HandCovered()) fail("a turn ran out under the hand-over cover");
        } else {
            ++totals_.handOvers;
            if (!player_.tapHandOverCover()) fail("the hand-over cover cannot be tapped");
            check();
            if (m().HandCovered() || !m().acceptsPlacement()) fail("a tap on the hand-over cover left the hand hidden");
        }
    }

    // Picks a card up, holds it for a while (maybe across turn changes or a
    // time-out), then lets go over an empty cell.
    void lateRelease(const std::vector<SceneObject*>& hand) {
        if (hand.empty()) return wait(0.5f);
        ++totals_.lateReleases;
        const Vec2 from = scenes::MatchPlayer::screenCentre(
            *hand[static_cast<std::size_t>(pick(static_cast<int>(hand.size())))]);
        press(from);
        for (int i = 1; i <= 3; ++i) move(from + Vec2{0, 15.0f * static_cast<float>(i)});
        wait(1.0f + 35.0f * chooser_.value());
        const auto empty = player_.emptyCells();
        release(empty.empty() ? anywhere()
                              : cellPoint(empty[static_cast<std::size_t>(pick(static_cast<int>(empty.size())))]));
    }

    void click(SceneObject* target) {
        if (target == nullptr || !target->activeInHierarchy()) return;
        runner_.click(scenes::MatchPlayer::screenCentre(*target));
        check();
    }

    SceneObject* named(const char* name) {
        SceneObject* found = nullptr;
        engine_.forEachObject([&](SceneObject& o) {
            if (found == nullptr && o.name() == name) found = &o;
        });
        return found;
    }

    void offer() {
        SceneObject* button = m().RewardAdButton.get();
        if (button == nullptr || !button->activeInHierarchy()) return wait(0.5f);
        ++totals_.offers;
        click(button);
        if (pick(2) == 0) {
            click(named("Action_Close_Video_Ad"));
            return;
        }
        click(named("Show_Reward_Ad"));
        if (platform::adsStatus().rewarded == "showing") {
            for (int i = 0; i < 5; ++i) {
                runner_.frame();
                check();
            }
            if (platform::adsClose()) ++totals_.rewards;
            runner_.frame();
            check();
        }
        if (engine_.time().timeScale() != 1.0f) fail("the game clock stays stopped after the offer");
    }

    Mode mode_;
    std::uint64_t seed_;
    Totals& totals_;
    engine::Engine engine_;
    engine::HeadlessRunner runner_;
    scenes::MatchPlayer player_;
    engine::Random chooser_;
    bool covered_; // "Cover hands" on
    int steps_ = 0;
    int seat_ = 0;
    std::vector<int> scores_, expected_;
    scenetest::OracleBoard board_;
    struct TrackedCard {
        engine::Ref<SceneObject> object;
        engine::Ref<DraggingCard> card;
    };
    std::vector<TrackedCard> cards_;
    std::vector<CellEntry> cellOf_; // sorted by object
    std::array<int, 52> owners_{};  // by card index: the seat whose hand held it
    int lastInFlight_ = -1;         // card index of the computer's move under way
};

} // namespace

int main(int argc, char** argv) {
    int matches = 700;
    std::uint64_t seed = 1;
    bool quiet = false;
    int onlyMode = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--matches" && i + 1 < argc) matches = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--mode" && i + 1 < argc) onlyMode = std::atoi(argv[++i]);
        else if (arg == "--quiet") quiet = true;
        else {
            std::fprintf(stderr, "usage: match_soak [--matches N] [--seed S] [--mode 0..%d] [--quiet]\n",
                         kModeCount - 1);
            return 2;
        }
    }
    Totals totals;
    std::vector<int> perMode(kModeCount, 0);
    const auto started = std::chrono::steady_clock::now();
    int failures = 0;
    for (int i = 0; i < matches; ++i) {
        const int modeIndex = onlyMode >= 0 && onlyMode < kModeCount ? onlyMode : i % kModeCount;
        const std::uint64_t matchSeed = seed + static_cast<std::uint64_t>(i);
        try {
            Soak(kModes[modeIndex], matchSeed, totals).play();
            ++perMode[static_cast<std::size_t>(modeIndex)];
        } catch (const Failure& f) {
            ++failures;
            std::fprintf(stderr, "FAIL %s\n  replay: match_soak --seed %llu --mode %d --matches 1\n", f.message.c_str(),
                         static_cast<unsigned long long>(matchSeed), modeIndex);
        } catch (const std::exception& e) {
            ++failures;
            std::fprintf(stderr,
                         "FAIL mode %s, seed %llu: %s\n  replay: match_soak --seed %llu --mode %d --matches 1\n",
                         kModes[modeIndex].name, static_cast<unsigned long long>(matchSeed), e.what(),
                         static_cast<unsigned long long>(matchSeed), modeIndex);
        }
        if (!quiet && (i + 1) % 100 == 0) std::fprintf(stderr, "%d matches\n", i + 1);
    }
    Zandri::ResetProcessState();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("match_soak: %d of %d matches held every invariant (%d failed) in %.1f s wall time\n", totals.matches,
                matches, failures, seconds);
    std::printf("  per mode:");
    for (int k = 0; k < kModeCount; ++k) std::printf(" %s %d", kModes[k].name, perMode[static_cast<std::size_t>(k)]);
    std::printf(
        "\n  %d checked steps, %d turns, %d placements, %d refused drops, %d late releases, %d turns let run out, "
        "%d rewarded offers (%d ads watched), %d matches with hands covered (%d hand-overs)\n",
        totals.steps, totals.turns, totals.placements, totals.refused, totals.lateReleases, totals.timeouts,
        totals.offers, totals.rewards, totals.coveredMatches, totals.handOvers);
    return failures == 0 ? 0 : 1;
}
