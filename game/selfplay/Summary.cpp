/*
 * Folds finished match records into per-seat totals and a histogram of match lengths, then prints
 * both as fixed-width tables. add() is what changes the totals; write() only reads them and turns
 * sums into averages by dividing by the number of matches added. Scores and turns are kept as
 * value-to-count maps, so the median comes from the counts without storing each match. The seat
 * count comes from the options' levels and stays fixed for the life of the object.
 */
#include "game/selfplay/Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "game/rules/Rank.h"

namespace Zandri::selfplay {

namespace {

// Takes a fraction, not a percentage: 0.4567 with one decimal gives "45.7%".
std::string percent(double fraction, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f%%", decimals, 100.0 * fraction);
    return text;
}

std::string fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Right-aligns (or left-aligns) `text` in `width` columns.
std::string pad(const std::string& text, std::size_t width, bool left = false) {
    // Text wider than its column is returned whole, so an oversized number pushes the row out of
    // line but loses no digits.
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return left ? text + fill : fill + text;
}

// The order here is the column order of the points table. write() uses each rank's numeric value
// as an index into the per-rank arrays, so a rank added here must be below kRankSlots.
constexpr std::array<rules::Rank, 5> kScoringRanks{rules::Rank::Trail, rules::Rank::PureSequence, rules::Rank::Sequence,
                                                   rules::Rank::Color, rules::Rank::Pair};

} // namespace

std::string levelWord(Level level) {
    switch (level) {
    case Level::Easy: return "easy";
    case Level::Normal: return "normal";
    case Level::Hard: return "hard";
    }
    // Reached only by a value that matches none of the cases above.
    return "normal";
}

// Unlike the plain p ± z·sqrt(p(1-p)/n), this interval keeps a width when every trial went the
// same way: 0 of 10 gives about 0 to 0.278, and 50 of 100 gives about 0.404 to 0.596.
Interval wilsonInterval(std::int64_t successes, std::int64_t trials, double z) {
    if (trials <= 0) return {};
    const double n = static_cast<double>(trials);
    // Clamping the successes keeps p within 0..1, so the p * (1 - p) under the square root below
    // cannot go negative.
    const double p = static_cast<double>(std::clamp<std::int64_t>(successes, 0, trials)) / n;
    const double z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // Rounding can carry an end slightly past 0 or 1, hence the limits.
    return Interval{std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// One entry per level, so write() can index seats_ and options_.levels with the same seat number.
Summary::Summary(const SimulationOptions& options) : options_(options), seats_(options.levels.size()) {}

void Summary::add(const MatchRecord& record) {
    ++matches_;
    ++turns_[record.turns];
    // Starting from seat 0's score instead of from 0 keeps the maximum right when all scores are
    // negative.
    int best = record.scores[0];
    for (int s = 1; s < record.seats; ++s) best = std::max(best, record.scores[static_cast<std::size_t>(s)]);
    // The number of seats sharing the top score separates a win from a draw. With scores 30, 30
    // and 10 it is 2, so seats 0 and 1 draw and seat 2 loses.
    int atBest = 0;
    for (int s = 0; s < record.seats; ++s) atBest += record.scores[static_cast<std::size_t>(s)] == best ? 1 : 0;
    // Bounded by both counts: a record with more seats than the options gave still has its extra
    // scores compared above, but gets no totals of its own.
    for (int s = 0; s < record.seats && s < static_cast<int>(seats_.size()); ++s) {
        const auto i = static_cast<std::size_t>(s);
        SeatTotals& t = seats_[i];
        const int score = record.scores[i];
        if (score < best) ++t.losses;
        else if (atBest == 1) ++t.wins;
        else ++t.draws;
        t.scoreSum += score;
        ++t.scores[score];
        for (std::size_t r = 0; r < kRankSlots; ++r) {
            t.lines[r] += record.lines[i][r];
            t.linePoints[r] += record.linePoints[i][r];
        }
        t.comboPoints += record.comboPoints[i];
    }
}

// Walks the counts in ascending value order until the running total passes the middle positions.
// For {10: 2, 20: 2} the positions are 1 and 2: the first falls under 10, the second under 20, and
// the result is 15.
double Summary::median(const std::map<int, std::int64_t>& counts) {
    std::int64_t total = 0;
    for (const auto& [value, count] : counts) total += count;
    if (total == 0) return 0.0;
    // The values at positions (total-1)/2 and total/2, counted from 0.
    const std::int64_t lowAt = (total - 1) / 2, highAt = total / 2;
    std::int64_t seen = 0;
    double low = 0.0;
    bool haveLow = false;
    for (const auto& [value, count] : counts) {
        // The flag keeps the first value that covers the lower position; later, larger values
        // would pass the same test.
        if (!haveLow && lowAt < seen + count) {
            low = value;
            haveLow = true;
        }
        // With an odd total both positions are equal, so low and value are the same number and the
        // mean changes nothing.
        if (highAt < seen + count) return (low + value) / 2.0;
        seen += count;
    }
    return low;
}

void Summary::write(std::ostream& out, double seconds, int threads) const {
    const auto seats = static_cast<int>(seats_.size());
    out << "Self-play: " << matches_ << (matches_ == 1 ? " match" : " matches") << ", " << seats << " seats, combo "
        << (options_.combo ? "on" : "off") << ", seed " << options_.seed << ", " << threads
        << (threads == 1 ? " thread" : " threads") << ", " << fixed(seconds, 2) << " s";
    // The rate is left out for a zero time, which would otherwise be a division by zero.
    if (seconds > 0) out << " (" << fixed(static_cast<double>(matches_) / seconds, 0) << " matches/s)";
    out << "\nMatch k opens with seat k mod " << seats << "; a seat wins with the highest score alone, draws when it "
        << "shares the highest score.\n\n";

    // At least 1, so a summary without matches prints zeros instead of dividing by zero.
    const double n = static_cast<double>(std::max<std::int64_t>(matches_, 1));
    out << pad("seat", 4) << "  " << pad("level", 6, true) << pad("wins", 9) << pad("95% interval", 26)
        << pad("draws", 9) << pad("losses", 9) << pad("mean score", 12) << pad("median", 9) << "\n";
    for (int s = 0; s < seats; ++s) {
        const SeatTotals& t = seats_[static_cast<std::size_t>(s)];
        // Gets the true match count, not n: with no matches the interval is the full 0 to 100 %.
        // The widest cell, "100.0% [100.00%, 100.00%]", is 25 characters and so fits the 26-wide
        // column with a space to spare.
        const Interval w = wilsonInterval(t.wins, matches_);
        out << pad(std::to_string(s), 4) << "  "
            << pad(levelWord(options_.levels[static_cast<std::size_t>(s)]), 6, true) << pad(std::to_string(t.wins), 9)
            << pad(percent(static_cast<double>(t.wins) / n) + " [" + percent(w.low, 2) + ", " + percent(w.high, 2) +
                       "]",
                   26)
            << pad(std::to_string(t.draws), 9) << pad(std::to_string(t.losses), 9)
            << pad(fixed(static_cast<double>(t.scoreSum) / n, 1), 12) << pad(fixed(median(t.scores), 1), 9) << "\n";
    }

    out << "\nPoints by rank, per match (lines completed, then their points before the combo multiplier):\n";
    out << pad("seat", 4) << "  " << pad("level", 6, true);
    for (const rules::Rank rank : kScoringRanks) out << pad(std::string(rules::rankName(rank)), 19);
    out << pad("combo", 9) << "\n";
    for (int s = 0; s < seats; ++s) {
        const SeatTotals& t = seats_[static_cast<std::size_t>(s)];
        out << pad(std::to_string(s), 4) << "  "
            << pad(levelWord(options_.levels[static_cast<std::size_t>(s)]), 6, true);
        for (const rules::Rank rank : kScoringRanks) {
            const auto r = static_cast<std::size_t>(rank);
            out << pad(fixed(static_cast<double>(t.lines[r]) / n, 2) + " / " +
                           fixed(static_cast<double>(t.linePoints[r]) / n, 1),
                       19);
        }
        out << pad(fixed(static_cast<double>(t.comboPoints) / n, 1), 9) << "\n";
    }

    // Each length is weighted by its matches: {40: 2, 50: 1} sums to 130, a mean of 43.3.
    std::int64_t turnSum = 0;
    for (const auto& [turns, count] : turns_) turnSum += static_cast<std::int64_t>(turns) * count;
    out << "\nMatch length in turns: mean " << fixed(static_cast<double>(turnSum) / n, 1) << ", median "
        << fixed(median(turns_), 1);
    // The map is sorted by turns, so its first and last keys are the extremes; an empty map has
    // neither to read.
    if (!turns_.empty()) out << ", shortest " << turns_.begin()->first << ", longest " << turns_.rbegin()->first;
    out << "\n";
}

} // namespace Zandri::selfplay
