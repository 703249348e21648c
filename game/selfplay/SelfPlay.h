#pragma once
// Self-play: whole matches between computer seats on the rules core, at full
// speed, on as many threads as asked, with a summary a person can read and one
// JSON object a line per match.
//
// Every match draws from a generator of its own, seeded from the run's seed
// and the match's number, so a run's results do not depend on how many
// threads play it or in which order they finish; the lines and the summary
// are produced in match order.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/selfplay/Summary.h"

namespace Zandri::selfplay {

// The seed of match `match` of a run seeded with `runSeed`.
std::uint64_t matchSeed(std::uint64_t runSeed, std::int64_t match);

// Plays one match from its own seed, seat `first` moving first (its `match`
// is 0). Throws SimulationError for a seat count outside 2..4 or a first seat
// that is not one of them.
MatchRecord playSeeded(const std::vector<Level>& levels, bool combo, std::uint64_t seed, int first);
// Plays match number `match` of a run: its seed is matchSeed(options.seed,
// match) and seat match mod seats moves first.
MatchRecord playMatch(const SimulationOptions& options, std::int64_t match);

// {"match":..,"seed":..,"first":..,"levels":[..],"scores":[..],"turns":..,"passes":..}
std::string jsonLine(const MatchRecord& record);

// How a run reports its progress: matches done so far and in all. Called on
// one thread at a time, in increasing order of `done`.
using ProgressFn = std::function<void(std::int64_t done, std::int64_t total)>;

// The threads a run of these options plays on: `threads`, or one per core,
// never more than the matches.
int threadCount(const SimulationOptions& options);

// Plays the run on `options.threads` threads. Each match's JSON line goes to
// `lines` (when given), in match order; returns the summary. Throws
// SimulationError for unusable options.
Summary simulate(const SimulationOptions& options, std::ostream* lines = nullptr, const ProgressFn& progress = {});

} // namespace Zandri::selfplay
