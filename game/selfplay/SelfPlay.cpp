/*
 * Plays matches between computer levels from seeds and gathers their records. playSeeded runs a
 * single match as a loop of choosing, placing and changing the turn; playMatch derives its seed
 * and opening seat from the run's options and the match number. simulate spreads match numbers
 * over threads, yet hands the records to the summary, the output stream and the progress callback
 * in match order, so the lines written do not depend on the number of threads.
 */
#include "game/selfplay/SelfPlay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <ostream>
#include <thread>

#include "game/rules/Scoring.h"

namespace Zandri::selfplay {

namespace {

// More turns than any match can take: 45 placements, and a seat passes only
// while another still holds cards.
constexpr int kTurnLimit = 10000;

void check(const SimulationOptions& options) {
    if (options.matches < 1) throw SimulationError("a run plays at least one match");
    const auto seats = static_cast<int>(options.levels.size());
    if (seats < rules::kMinSeats || seats > kMaxSeats)
        throw SimulationError("a match has 2 to 4 seats, not " + std::to_string(seats));
}

} // namespace

// The + 1 matters for run seed 0 and match 0: without it the mixing would start from zero and
// return zero.
std::uint64_t matchSeed(std::uint64_t runSeed, std::int64_t match) {
    // splitmix64 of the run seed and the match number: neighbouring matches
    // get unrelated seeds.
    std::uint64_t z = runSeed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(match) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

MatchRecord playSeeded(const std::vector<Level>& levels, bool combo, std::uint64_t seed, int first) {
    const auto seats = static_cast<int>(levels.size());
    if (seats < rules::kMinSeats || seats > kMaxSeats)
        throw SimulationError("a match has 2 to 4 seats, not " + std::to_string(seats));
    if (first < 0 || first >= seats) throw SimulationError("the first seat must be one of the match's seats");
    MatchRecord record;
    record.seed = seed;
    record.seats = seats;
    record.first = first;
    std::copy(levels.begin(), levels.end(), record.levels.begin());

    // The match's seat t is our seat (first + t) mod seats: the match always
    // opens with its seat 0.
    const auto ours = [&](int t) { return static_cast<std::size_t>((first + t) % seats); };
    // One generator serves the start, the levels' choices and the turn changes, so the order of
    // these calls decides how a seed plays out.
    rules::Rng random(seed);
    rules::MatchState m = rules::MatchState::start(rules::MatchRules{seats, combo, rules::HandRule::Kept}, random);
    while (!m.finished) {
        if (m.turnsOpened > kTurnLimit) throw std::logic_error("a self-play match did not end");
        const std::size_t seat = ours(m.turn);
        const std::optional<rules::Move> move = rules::chooseMove(rules::viewOf(m, m.turn), record.levels[seat],
                                                                  random);
        if (move) {
            // Card and score are taken before place() plays the card, as handIndex refers to the
            // hand from which the move was chosen.
            const rules::Card card = m.currentHand()[move->handIndex];
            const rules::PlacementScore score = rules::scorePlacement(m.board, move->cell, card, combo);
            if (!m.place(move->handIndex, move->cell).accepted)
                throw std::logic_error("a computer level chose a move the match refuses");
            for (const rules::Rank rank : score.byField) {
                if (rank == rules::Rank::HighCard) continue;
                ++record.lines[seat][static_cast<std::size_t>(rank)];
                record.linePoints[seat][static_cast<std::size_t>(rank)] += rules::pointsOf(rank);
            }
            // Lines of 20 and 10 score 60 in combo mode: 30 is booked under the ranks above, the
            // other 30 here. Without a multiplier this adds 0.
            record.comboPoints[seat] += score.points - score.sum;
        } else {
            m.timeOut();
            ++record.passes;
        }
        m.changeTurn(random);
    }
    // With three seats and first 2, the match's seats 0, 1, 2 are the record's seats 2, 0, 1.
    for (int t = 0; t < seats; ++t) record.scores[ours(t)] = m.scores[static_cast<std::size_t>(t)];
    record.turns = m.turnsOpened;
    return record;
}

MatchRecord playMatch(const SimulationOptions& options, std::int64_t match) {
    const auto seats = static_cast<std::int64_t>(options.levels.size());
    // The test for zero seats avoids a division by zero here; playSeeded then throws
    // SimulationError for the empty levels.
    MatchRecord record = playSeeded(options.levels, options.combo, matchSeed(options.seed, match),
                                    seats > 0 ? static_cast<int>(match % seats) : 0);
    record.match = match;
    return record;
}

std::string jsonLine(const MatchRecord& record) {
    nlohmann::ordered_json line;
    line["match"] = record.match;
    line["seed"] = record.seed;
    line["first"] = record.first;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array(), scores = nlohmann::ordered_json::array();
    for (int s = 0; s < record.seats; ++s) {
        levels.push_back(levelWord(record.levels[static_cast<std::size_t>(s)]));
        scores.push_back(record.scores[static_cast<std::size_t>(s)]);
    }
    line["levels"] = std::move(levels);
    line["scores"] = std::move(scores);
    line["turns"] = record.turns;
    line["passes"] = record.passes;
    return line.dump();
}

int threadCount(const SimulationOptions& options) {
    // hardware_concurrency may return 0, which the clamp lifts to 1. Threads beyond the number of
    // matches would have nothing to do: 8 wanted for 3 matches gives 3.
    const int wanted = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<std::int64_t>(wanted, 1, std::max<std::int64_t>(options.matches, 1)));
}

Summary simulate(const SimulationOptions& options, std::ostream* lines, const ProgressFn& progress) {
    check(options);
    const int threads = threadCount(options);

    Summary summary(options);
    std::atomic<std::int64_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    // Finished matches waiting for the ones before them; stays about as small
    // as the number of threads.
    std::map<std::int64_t, MatchRecord> waiting;
    std::int64_t done = 0;
    std::exception_ptr error;

    const auto work = [&] {
        try {
            for (std::int64_t k = next++; k < options.matches && !failed; k = next++) {
                MatchRecord record = playMatch(options, k);
                std::lock_guard lock(mutex);
                waiting.emplace(k, std::move(record));
                // With done at 3 and matches 4 and 5 waiting, the arrival of 3 releases all three
                // in turn. The mutex is held throughout, so the stream and the callback are used
                // by one thread at a time.
                while (!waiting.empty() && waiting.begin()->first == done) {
                    const MatchRecord& r = waiting.begin()->second;
                    summary.add(r);
                    if (lines) *lines << jsonLine(r) << '\n';
                    waiting.erase(waiting.begin());
                    ++done;
                    if (progress) progress(done, options.matches);
                }
            }
        } catch (...) {
            // Unwinding has released the lock of the try block by now, so taking the mutex again
            // cannot deadlock. The first error is kept; failed makes the other threads stop after
            // their current match.
            std::lock_guard lock(mutex);
            if (!error) error = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads - 1));
    try {
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (...) {
        // Threads already started use this function's locals, and destroying a joinable
        // std::thread terminates the program, so they are joined before the exception leaves.
        failed = true;
        for (std::thread& t : pool) t.join();
        throw;
    }
    // The calling thread works too, which is why the pool holds one thread fewer.
    work();
    for (std::thread& t : pool) t.join();
    if (error) std::rethrow_exception(error);
    return summary;
}

} // namespace Zandri::selfplay
