// Self-play runs: the same file whatever the number of threads, a match
// replayed from its own seed, the summary's counts and intervals.
#include <algorithm>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/selfplay/SelfPlay.h"

namespace {

using namespace Zandri::selfplay;
using Zandri::rules::Level;

// Sets the four fields the tests vary; the others, such as combo, keep their defaults. The length
// of the level list is the number of seats.
SimulationOptions optionsOf(std::vector<Level> levels, std::int64_t matches, std::uint64_t seed, int threads) {
    SimulationOptions o;
    o.levels = std::move(levels);
    o.matches = matches;
    o.seed = seed;
    o.threads = threads;
    return o;
}

// getline drops the newline and adds no entry after a final one, so a text of 48 terminated lines
// gives 48 entries. An empty line in between would still be counted.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SelfPlay, SameSeedSameFileOnOneAndFourThreads) {
    const std::vector<Level> levels{Level::Easy, Level::Hard, Level::Normal};
    std::ostringstream one, four, otherSeed;
    // The first two runs differ in the thread count alone, so comparing their whole text also
    // fixes the order of the lines, not just their content.
    const Summary a = simulate(optionsOf(levels, 48, 7, 1), &one);
    const Summary b = simulate(optionsOf(levels, 48, 7, 4), &four);
    simulate(optionsOf(levels, 48, 8, 4), &otherSeed);
    EXPECT_EQ(one.str(), four.str());
    // Guards the equality check above: a run that ignored its seed would pass that one but fail
    // here.
    EXPECT_NE(one.str(), otherSeed.str());
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(a.seat(s).wins, b.seat(s).wins);
        EXPECT_EQ(a.seat(s).scores, b.seat(s).scores);
    }

    // One line per match, each match once, with the fields the file promises.
    const std::vector<std::string> lines = linesOf(one.str());
    // With the count of distinct match numbers below, this rules out both a lost match and a
    // doubled one.
    ASSERT_EQ(lines.size(), 48u);
    // The set folds duplicates: 48 lines with one match repeated would leave 47 entries and fail
    // the size check at the end.
    std::set<std::int64_t> matches;
    for (const std::string& text : lines) {
        const auto line = nlohmann::json::parse(text);
        matches.insert(line.at("match").get<std::int64_t>());
        EXPECT_EQ(line.at("levels"), (nlohmann::json{"easy", "hard", "normal"}));
        EXPECT_EQ(line.at("scores").size(), 3u);
        EXPECT_GE(line.at("turns").get<int>(), 45) << "45 cards are laid in every match";
        // The seed depends on the run seed 7 and the match number alone, so one match can be
        // replayed without playing those before it.
        EXPECT_EQ(line.at("seed").get<std::uint64_t>(), matchSeed(7, line.at("match").get<std::int64_t>()));
        // The opening seat rotates with the match number: with three seats, match 4 is opened by
        // seat 1 and match 5 by seat 2.
        EXPECT_EQ(line.at("first").get<int>(), line.at("match").get<int>() % 3);
    }
    EXPECT_EQ(matches.size(), 48u);
}

TEST(SelfPlay, MatchReplaysFromItsOwnSeed) {
    const SimulationOptions options = optionsOf({Level::Normal, Level::Hard}, 1, 11, 1);
    // Match 5 at a table of two seats is opened by seat 5 % 2 = 1, which is the value checked for
    // first.
    const MatchRecord record = playMatch(options, 5);
    EXPECT_EQ(record.seed, matchSeed(11, 5));
    EXPECT_EQ(record.first, 1);
    // The replay gets the levels, the combo rule, the seed and the opening seat. If a match came
    // to depend on anything else in the options, its recorded line would no longer be enough to
    // repeat it.
    const MatchRecord again = playSeeded(options.levels, options.combo, record.seed, record.first);
    EXPECT_EQ(again.scores, record.scores);
    EXPECT_EQ(again.turns, record.turns);
    // Every scoring line is counted for the seat that laid it: plain line
    // points plus what the combo rule added make up each seat's score.
    for (int s = 0; s < 2; ++s) {
        // Starts from the combo share and adds the plain points. A line credited to the wrong seat
        // would upset both seats' sums even where the match total still agreed.
        int points = record.comboPoints[static_cast<std::size_t>(s)];
        for (int p : record.linePoints[static_cast<std::size_t>(s)]) points += p;
        EXPECT_EQ(points, record.scores[static_cast<std::size_t>(s)]) << "seat " << s;
    }
}

TEST(SelfPlay, SummaryCountsWinsDrawsAndLosses) {
    const SimulationOptions options = optionsOf({Level::Easy, Level::Normal, Level::Hard}, 4, 0, 1);
    Summary summary(options);
    // Feeds the summary a hand-made record, so no match is played. The score array has four slots;
    // with seats set to 3 the last one is padding and must not count as a score.
    const auto add = [&](std::array<int, 4> scores, int turns) {
        MatchRecord r;
        r.seats = 3;
        r.scores = scores;
        r.turns = turns;
        summary.add(r);
    };
    // Seat 0 wins. Seats 1 and 2 tie at 50 below the top score, which is a loss for both and not a
    // draw.
    add({100, 50, 50, 0}, 45);
    // Sharing the top score is a draw for seats 0 and 1 and a loss for seat 2.
    add({60, 60, 10, 0}, 45);
    add({0, 20, 30, 0}, 47);
    // All three seats share the top score, so this is a draw for each of them.
    add({10, 10, 10, 0}, 46);
    EXPECT_EQ(summary.matches(), 4);
    EXPECT_EQ(summary.seat(0).wins, 1);
    EXPECT_EQ(summary.seat(0).draws, 2);
    EXPECT_EQ(summary.seat(0).losses, 1);
    EXPECT_EQ(summary.seat(1).wins, 0);
    EXPECT_EQ(summary.seat(1).draws, 2);
    EXPECT_EQ(summary.seat(2).wins, 1);
    EXPECT_EQ(summary.seat(2).losses, 2);
    // Seat 0 scored 0, 10, 60 and 100 in sorted order; the median of an even count is the mean of
    // the middle two, (10 + 60) / 2 = 35.
    EXPECT_DOUBLE_EQ(Summary::median(summary.seat(0).scores), 35.0);
    EXPECT_DOUBLE_EQ(Summary::median(summary.turns()), 45.5);

    std::ostringstream text;
    summary.write(text, 1.0, 1);
    for (const char* part : {"wins", "draws", "losses", "95%", "median", "Trail", "PureSequence", "turns"})
        EXPECT_NE(text.str().find(part), std::string::npos) << part;
}

TEST(SelfPlay, MedianOfCounts) {
    struct Case {
        // Maps a value to how often it occurred: {1: 2, 9: 1} stands for 1, 1, 9 with median 1,
        // and {2: 3, 4: 3} has 2 and 4 in the middle, giving 3. An empty map gives 0.
        std::map<int, std::int64_t> counts;
        double median;
    };
    const Case cases[] = {
        {{}, 0.0},
        {{{7, 1}}, 7.0},
        {{{1, 1}, {3, 1}}, 2.0},
        {{{1, 2}, {9, 1}}, 1.0},
        {{{1, 1}, {5, 2}, {9, 1}}, 5.0},
        {{{2, 3}, {4, 3}}, 3.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Summary::median(c.counts), c.median);
}

TEST(SelfPlay, WilsonInterval) {
    struct Case {
        std::int64_t wins, trials;
        double low, high;
    };
    // Reference values of the 95 % Wilson score interval.
    const Case cases[] = {
        {0, 10, 0.0, 0.27753},         {5, 10, 0.23659, 0.76341}, {10, 10, 0.72247, 1.0},
        {600, 1000, 0.56927, 0.62997}, {0, 0, 0.0, 1.0},
    };
    // The references are rounded to five decimals, hence the tolerance of 1e-4. With no trials
    // there is no share to estimate, and the expected interval is the whole range from 0 to 1.
    for (const Case& c : cases) {
        const Interval i = wilsonInterval(c.wins, c.trials);
        EXPECT_NEAR(i.low, c.low, 1e-4) << c.wins << "/" << c.trials;
        EXPECT_NEAR(i.high, c.high, 1e-4) << c.wins << "/" << c.trials;
    }
}

TEST(SelfPlay, RefusesUnusableRuns) {
    EXPECT_THROW(simulate(optionsOf({Level::Normal}, 3, 1, 1)), SimulationError);
    EXPECT_THROW(simulate(optionsOf(std::vector<Level>(5, Level::Easy), 3, 1, 1)), SimulationError);
    // The two levels are acceptable here, so the zero match count must be what is refused; the two
    // cases above have too few and too many seats.
    EXPECT_THROW(simulate(optionsOf({Level::Normal, Level::Easy}, 0, 1, 1)), SimulationError);
}

} // namespace
