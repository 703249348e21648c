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
// subject for each new kind of saved data (a saved match, statistics): a
// writer that saves generation after generation and a checker.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 40;

struct Subject {
    std::function<int(const fs::path&)> write;                     // returns only on failure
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
            store.setString("s" + key, std::string(static_cast<std::size_t>((g * 37 + k * 11) % 300), 'a' + k % 26) + std::to_string(g));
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
        if (store.getInt("i" + key, -1) != gi * 100 + k) return "i" + key + " is not of generation " + std::to_string(g);
        if (store.getFloat("f" + key, -1) != static_cast<float>(gi) + 0.25f) return "f" + key + " is not of generation " + std::to_string(g);
        const std::string s = store.getString("s" + key);
        if (!s.ends_with(std::to_string(g)) || s.size() != static_cast<std::size_t>((gi * 37 + k * 11) % 300) + std::to_string(g).size())
            return "s" + key + " is not of generation " + std::to_string(g);
    }
    return {};
}

const std::map<std::string, Subject>& subjects() {
    static const std::map<std::string, Subject> all = {
        {"prefs", {writePrefs, checkPrefs}},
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
