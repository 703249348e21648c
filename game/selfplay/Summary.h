#pragma once
// The summary of a self-play run: wins, draws and losses per seat with their
// intervals, score distributions, points by rank and match lengths.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "game/selfplay/Records.h"

namespace Zandri::selfplay {

// "easy", "normal", "hard".
std::string levelWord(Level level);

// A 95 % Wilson score interval for `successes` out of `trials`, as fractions;
// [0, 1] for no trials.
struct Interval {
    double low = 0.0;
    double high = 1.0;
};
Interval wilsonInterval(std::int64_t successes, std::int64_t trials, double z = 1.959963984540054);

// Counts and distributions over many matches, added in match order.
class Summary {
public:
    explicit Summary(const SimulationOptions& options);
    void add(const MatchRecord& record);

    struct SeatTotals {
        std::int64_t wins = 0, draws = 0, losses = 0;
        std::int64_t scoreSum = 0;
        std::map<int, std::int64_t> scores; // score -> matches
        std::array<std::int64_t, kRankSlots> lines{};
        std::array<std::int64_t, kRankSlots> linePoints{};
        std::int64_t comboPoints = 0;
    };
    std::int64_t matches() const { return matches_; }
    const SeatTotals& seat(int s) const { return seats_.at(static_cast<std::size_t>(s)); }
    const std::map<int, std::int64_t>& turns() const { return turns_; }

    // The median of a distribution held as value -> count (the mean of the two
    // middle values for an even count); 0 when empty.
    static double median(const std::map<int, std::int64_t>& counts);

    // The summary as a person reads it. `seconds` is the run's wall time.
    void write(std::ostream& out, double seconds, int threads) const;

private:
    SimulationOptions options_;
    std::int64_t matches_ = 0;
    std::vector<SeatTotals> seats_;
    std::map<int, std::int64_t> turns_;
};

} // namespace Zandri::selfplay
