// The two halves of the kill test of saves (scripts/kill-test-saves):
//
//   save_kill_helper write SUBJECT DIR   saves generation after generation of
//                                        SUBJECT's data in DIR, printing
//                                        "saved N" once save N has returned,
//                                        until it is killed;
//   save_kill_helper check SUBJECT DIR N reopens DIR and checks that what it
//                                        holds is one whole generation, N or
//                                        N + 1 (the one being written when the
//                                        kill came), and that nothing was moved
//                                        aside as damaged; prints the
//                                        generation found.
//
// A subject is one kind of saved data. Each subject writes every value of a
// generation so that a half-written save shows as mixed generations. Add a
// subject for each new kind of saved data: a writer that saves generation
// after generation and a checker.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "game/match/MatchArchive.h"
#include "game/rules/MatchState.h"
#include "game/rules/Random.h"
#include "game/rules/SavedMatch.h"
#include "game/rules/Statistics.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 40;

struct Subject {
    std::function<int(const fs::path&)> write; // returns only on failure
    // Empty when sound; `found` gets the generation on disk.
    std::function<std::string(const fs::path&, long lastSaved, long& found)> check;
};

// The engine's preference store: integers, floats and texts (the enciphered
// switches are texts in it too), all of one generation.
int writePrefs(const fs::path& dir) {
    engine::Log log;
    engine::PreferenceStore store(dir, log);
    long generation = store.getInt("generation", 0);
    for (;;) {
        ++generation;
        const int g = static_cast<int>(generation);
        store.setInt("generation", g);
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = std::to_string(k);
            store.setInt("i" + key, g * 100 + k);
            store.setFloat("f" + key, static_cast<float>(g) + 0.25f);
            // Texts of changing length, so pages are split and merged.
            store.setString("s" + key, std::string(static_cast<std::size_t>((g * 37 + k * 11) % 300), 'a' + k % 26) +
                                           std::to_string(g));
        }
        if (!store.save()) return 3;
        std::printf("saved %ld\n", generation);
        std::fflush(stdout);
    }
}

std::string checkPrefs(const fs::path& dir, long lastSaved, long& found) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            return "the store was moved aside: " + entry.path().string();
    engine::Log log;
    engine::PreferenceStore store(dir, log);
    if (!log.entries().empty()) return "reopening logged: " + log.entries().front().text;
    const long g = store.getInt("generation", 0);
    found = g;
    if (g != lastSaved && g != lastSaved + 1)
        return "generation " + std::to_string(g) + " after save " + std::to_string(lastSaved) + " had returned";
    if (g == 0) return store.keys().size() <= 1 ? std::string{} : "values without a generation";
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = std::to_string(k);
        const int gi = static_cast<int>(g);
        if (store.getInt("i" + key, -1) != gi * 100 + k)
            return "i" + key + " is not of generation " + std::to_string(g);
        if (store.getFloat("f" + key, -1) != static_cast<float>(gi) + 0.25f)
            return "f" + key + " is not of generation " + std::to_string(g);
        const std::string s = store.getString("s" + key);
        if (!s.ends_with(std::to_string(g)) ||
            s.size() != static_cast<std::size_t>((gi * 37 + k * 11) % 300) + std::to_string(g).size())
            return "s" + key + " is not of generation " + std::to_string(g);
    }
    return {};
}

// ---- the match's archive -----------------------------------------------------

namespace rules = Zandri::rules;

std::string movedAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".damaged") != std::string::npos)
            return "the archive was moved aside: " + entry.path().string();
    return {};
}

// Generation g of the saved match: a position of a real match (its seed and
// the number of placements made follow from g), with g itself in the best
// placements of the two seats not in play, so the checker reads it back.
constexpr int kPlacementsPerMatch = 30; // a two-seat match lasts 45

rules::SavedMatch matchOfGeneration(long g) {
    rules::Rng rng(static_cast<std::uint64_t>(g / kPlacementsPerMatch) + 1);
    rules::SavedMatch saved;
    saved.state = rules::MatchState::start({.seats = 2, .combo = (g / kPlacementsPerMatch) % 2 == 0}, rng);
    for (long step = 0; step < g % kPlacementsPerMatch; ++step) {
        rules::MatchState& m = saved.state;
        int cell = 0;
        while (!m.board.isEmpty(cell)) ++cell;
        m.place(static_cast<int>(step % m.currentHand().size()), cell);
        m.changeTurn(rng);
    }
    saved.computer = true;
    saved.level = static_cast<int>(g % 3);
    saved.hints = static_cast<int>(g % 10'000);
    saved.bestPlacement[2] = static_cast<std::int32_t>(g / 1000);
    saved.bestPlacement[3] = static_cast<std::int32_t>(g % 1000);
    return saved;
}

long generationOf(const rules::SavedMatch& saved) { return saved.bestPlacement[2] * 1000L + saved.bestPlacement[3]; }

int writeMatch(const fs::path& dir) {
    engine::Log log;
    Zandri::MatchArchive archive(dir, log);
    long generation = 0;
    if (const auto record = archive.loadMatch()) generation = generationOf(rules::decodeSavedMatch(*record));
    for (;;) {
        ++generation;
        if (!archive.saveMatch(rules::encodeSavedMatch(matchOfGeneration(generation)))) return 3;
        std::printf("saved %ld\n", generation);
        std::fflush(stdout);
    }
}

// What the title screen does with the file at the next start: the record is
// read and decoded (a record that does not add up would be discarded); here
// it must be exactly one of the two generations.
std::string checkMatch(const fs::path& dir, long lastSaved, long& found) {
    if (std::string aside = movedAside(dir); !aside.empty()) return aside;
    engine::Log log;
    const Zandri::MatchArchive archive(dir, log);
    const auto record = archive.loadMatch();
    if (!log.entries().empty()) return "reopening logged: " + log.entries().front().text;
    if (!record) {
        found = 0;
        return lastSaved == 0 ? std::string{}
                              : "no saved match after save " + std::to_string(lastSaved) + " had returned";
    }
    rules::SavedMatch saved;
    try {
        saved = rules::decodeSavedMatch(*record);
    } catch (const rules::SavedMatchError& e) {
        return std::string("the saved match cannot be taken up: ") + e.what();
    }
    found = generationOf(saved);
    if (found != lastSaved && found != lastSaved + 1)
        return "generation " + std::to_string(found) + " after save " + std::to_string(lastSaved) + " had returned";
    if (!(saved == matchOfGeneration(found))) return "the saved match is not generation " + std::to_string(found);
    return {};
}

// Generation g of the statistics: g matches recorded, match k in mode k % 6.
rules::MatchResult resultOfMatch(long k) {
    rules::MatchResult r;
    r.mode = rules::kAllStatsModes[static_cast<std::size_t>(k % rules::kStatsModes)];
    r.seats = r.mode == rules::StatsMode::ThreeSeats ? 3 : r.mode == rules::StatsMode::FourSeats ? 4 : 2;
    for (int s = 0; s < r.seats; ++s) {
        r.scores[static_cast<std::size_t>(s)] = static_cast<std::int32_t>((k * (7 + s)) % 61);
        r.bestPlacement[static_cast<std::size_t>(s)] = static_cast<std::int32_t>((k * (3 + s)) % 17);
    }
    r.hints = static_cast<int>(k % 3);
    return r;
}

long playedOf(const Zandri::MatchArchive::AllStatistics& all) {
    long played = 0;
    for (const auto& s : all) played += s.played;
    return played;
}

int writeStatistics(const fs::path& dir) {
    engine::Log log;
    Zandri::MatchArchive archive(dir, log);
    long generation = playedOf(archive.loadStatistics());
    for (;;) {
        ++generation;
        const rules::MatchResult result = resultOfMatch(generation);
        rules::ModeStatistics before = archive.loadStatistics()[static_cast<std::size_t>(result.mode)];
        rules::recordMatch(before, result);
        if (!(archive.recordMatch(result) == before)) return 3; // the write failed and the old record came back
        std::printf("saved %ld\n", generation);
        std::fflush(stdout);
    }
}

std::string checkStatistics(const fs::path& dir, long lastSaved, long& found) {
    if (std::string aside = movedAside(dir); !aside.empty()) return aside;
    engine::Log log;
    const auto all = Zandri::MatchArchive(dir, log).loadStatistics();
    if (!log.entries().empty()) return "reopening logged: " + log.entries().front().text;
    found = playedOf(all);
    if (found != lastSaved && found != lastSaved + 1)
        return "generation " + std::to_string(found) + " after save " + std::to_string(lastSaved) + " had returned";
    Zandri::MatchArchive::AllStatistics expected{};
    for (long k = 1; k <= found; ++k) {
        const rules::MatchResult result = resultOfMatch(k);
        rules::recordMatch(expected[static_cast<std::size_t>(result.mode)], result);
    }
    for (rules::StatsMode mode : rules::kAllStatsModes)
        if (!(all[static_cast<std::size_t>(mode)] == expected[static_cast<std::size_t>(mode)]))
            return "the record of " + rules::statsModeName(mode) + " is not of generation " + std::to_string(found);
    return {};
}

const std::map<std::string, Subject>& subjects() {
    static const std::map<std::string, Subject> all = {
        {"prefs", {writePrefs, checkPrefs}},
        {"match", {writeMatch, checkMatch}},
        {"statistics", {writeStatistics, checkStatistics}},
    };
    return all;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: save_kill_helper write|check SUBJECT DIR [LAST_SAVED]\n  subjects:");
        for (const auto& [name, subject] : subjects()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string mode = argv[1];
    const auto it = subjects().find(argv[2]);
    if (it == subjects().end()) {
        std::fprintf(stderr, "unknown subject %s\n", argv[2]);
        return 2;
    }
    const fs::path dir = argv[3];
    try {
        if (mode == "write") return it->second.write(dir);
        if (mode == "check") {
            long found = 0;
            const std::string problem = it->second.check(dir, argc > 4 ? std::atol(argv[4]) : 0, found);
            if (problem.empty()) {
                std::printf("%ld\n", found);
                return 0;
            }
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "mode must be write or check\n");
    return 2;
}
