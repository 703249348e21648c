// The two halves of the kill test of the saved match (scripts/kill-test-resume):
//
//   resume_kill_helper play DIR SEED   runs the game headless on the data
//                                      folder DIR as the program does: takes
//                                      up a saved match when the home screen
//                                      offers one, otherwise starts a match of
//                                      a random mode, and plays match after
//                                      match with random moves until killed;
//   resume_kill_helper check DIR       starts the game on DIR and checks that
//                                      the home screen either offers a match
//                                      that continues exactly as saved and
//                                      adds up, or offers none and has no
//                                      saved match; prints "resumed" or
//                                      "clean". The statistics must add up too.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "app/AppHost.h"
#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "game/match/MatchArchive.h"
#include "game/match/ZandriManager.h"
#include "game/rules/SavedMatch.h"
#include "game/shell/TitleScreen.h"
#include "scenes/MatchPlayer.h"
#include "scenes/TitleScene.h"

namespace {

namespace fs = std::filesystem;
namespace rules = Zandri::rules;

std::unique_ptr<app::AppHost> startAtHome(const fs::path& dir, std::uint64_t seed) {
    app::AppOptions options;
    options.dataDir = dir;
    options.seed = seed;
    options.remoteConfig = "none";
    auto host = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
    host->engine().prefs().setInt(TitleScreen::FirstLoadKey, 1);
    engine::HeadlessRunner runner(host->engine());
    runner.loadScene(scenes::kTitleSceneIndex);
    runner.runFor(0.8f);
    return host;
}

bool continueOffered(engine::Engine& engine) { return engine.find("Action_Continue") != nullptr; }

int play(const fs::path& dir, std::uint64_t seed) {
    auto host = startAtHome(dir, seed);
    engine::Engine& engine = host->engine();
    engine::HeadlessRunner runner(engine);
    engine::Random choose(seed);
    auto* title = engine.findObjectOfType<TitleScreen>();
    if (title == nullptr) return 3;
    if (continueOffered(engine)) {
        title->Action_Continue();
    } else {
        TitleScreen::ISComboModeOn = choose.range(0, 2) == 1;
        const int seats = choose.range(1, 5); // 1: against the computer
        if (seats == 1) title->Action_Single_Player();
        else title->Action_Select_Players(seats);
    }
    runner.frames(3);
    for (;;) {
        if (!Zandri::ZandriManager::Instance) return 4;
        scenes::MatchPlayer player(engine, runner, choose.next());
        scenes::MatchPlayer::Options options;
        options.seed = choose.next();
        options.timeoutShare = 0.05;
        options.waitFrameSeconds = 0.1f;
        const scenes::MatchResult result = player.playWholeMatch(options);
        if (!result.finished) return 5;
        std::printf("finished\n");
        std::fflush(stdout);
        // The winner screen's full-screen ad is closed by the player when it
        // waits for the next match's first turn.
        Zandri::ZandriManager::Instance->Action_Restart();
        runner.frames(3);
    }
}

int check(const fs::path& dir) {
    auto host = startAtHome(dir, 1);
    engine::Engine& engine = host->engine();
    Zandri::MatchArchive archive = Zandri::MatchArchive::of(engine);
    for (const auto& s : archive.loadStatistics())
        if (s.won + s.drawn > s.played || s.longestStreak > s.played || s.currentStreak > s.longestStreak ||
            s.bestScore * static_cast<std::int64_t>(s.played) < s.totalScore) {
            std::fprintf(stderr, "the statistics do not add up\n");
            return 1;
        }
    const auto record = archive.loadMatch();
    if (!continueOffered(engine)) {
        if (record) {
            std::fprintf(stderr, "a match is saved but not offered\n");
            return 1;
        }
        std::printf("clean\n");
        return 0;
    }
    if (!record) {
        std::fprintf(stderr, "Continue is offered without a saved match\n");
        return 1;
    }
    rules::SavedMatch saved;
    try {
        saved = rules::decodeSavedMatch(*record);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the saved match cannot be taken up: %s\n", e.what());
        return 1;
    }
    engine.findObjectOfType<TitleScreen>()->Action_Continue();
    engine::HeadlessRunner runner(engine);
    runner.frames(3);
    Zandri::ZandriManager* match = Zandri::ZandriManager::Instance.get();
    if (match == nullptr) {
        std::fprintf(stderr, "Continue loaded no match\n");
        return 1;
    }
    const rules::SavedMatch now = match->CaptureMatch();
    if (!(now == saved) || !rules::matchFault(now.state).empty() || !match->acceptsPlacement()) {
        std::fprintf(stderr, "the continued match is not the saved one\n");
        return 1;
    }
    std::printf("resumed\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: resume_kill_helper play DIR SEED | check DIR\n");
        return 2;
    }
    const std::string mode = argv[1];
    try {
        if (mode == "play") return play(argv[2], argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
        if (mode == "check") return check(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "mode must be play or check\n");
    return 2;
}
