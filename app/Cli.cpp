#include "app/Cli.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <sstream>

#include "game/rules/Computer.h"

namespace app {

CliResult parseCommandLine(const std::vector<std::string>& args) {
    CliResult result;
    AppOptions& o = result.options;

    CLI::App cli{"Zandri: place playing cards on a 7 x 7 board and score every line of three.\n"
                 "Without a mode flag the game opens in a window.",
                 "zandri"};
    cli.set_version_flag("--version", std::string("zandri ") + kVersion);

    std::string dataDir, screenshot, ads = "fill";
    std::uint64_t seed = 0;
    float after = 2.0f;
    cli.add_option("--scene", o.scene,
                   "First scene, by build index or name (title, match, ...); default: the title screen")
        ->type_name("N|NAME");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator; default: a new one each run")
                           ->type_name("N")
                           ->check(CLI::NonNegativeNumber);  // a "-1" would otherwise wrap around
    cli.add_option("--data-dir", dataDir,
                   "Folder for settings and saves; default: the per-user data folder (~/.local/share/Zandri/Zandri)")
        ->type_name("DIR");
    auto* driver = cli.add_flag("--driver", o.driver,
                                "Run without a window, taking JSON-line commands on standard input");
    auto* shot = cli.add_option("--screenshot", screenshot,
                                "Run without a window, write the frame to this PNG file and exit")
                     ->type_name("PATH");
    cli.add_option("--after", after, "Seconds of game time to run before --screenshot takes its picture (default 2)")
        ->type_name("SECONDS")
        ->needs(shot);
    cli.add_option("--remote-config", o.remoteConfig,
                   "Remote configuration: a file path or an http(s) URL; 'none' makes every fetch fail")
        ->type_name("SOURCE");
    cli.add_option("--house-ad-host", o.houseAdHost, "Host the house advertisements are fetched from")
        ->type_name("HOST");
    cli.add_option("--ads", ads, "Simulated ad network: fill (default), nofill or fail-open")
        ->type_name("MODE")
        ->check(CLI::IsMember({"fill", "nofill", "fail-open"}));
    driver->excludes(shot);

    std::int64_t matches = 0;
    std::vector<std::string> levels;
    std::string combo = "on", outFile;
    int threads = 0;
    auto* simulate = cli.add_option("--simulate", matches,
                                    "Play N matches between computer seats at full speed, without a window, and "
                                    "print a summary")
                         ->type_name("N")
                         ->check(CLI::PositiveNumber);
    cli.add_option("--levels", levels,
                   "With --simulate: the level of each seat, two to four of easy, normal, hard (e.g. hard,normal)")
        ->type_name("L0,L1[,L2,L3]")
        ->delimiter(',')
        ->needs(simulate);
    cli.add_option("--combo", combo, "With --simulate: combo mode on (default) or off")
        ->type_name("on|off")
        ->check(CLI::IsMember({"on", "off"}))
        ->needs(simulate);
    cli.add_option("--threads", threads, "With --simulate: threads to play on (default: one per core)")
        ->type_name("T")
        ->check(CLI::PositiveNumber)
        ->needs(simulate);
    cli.add_option("--out", outFile, "With --simulate: write one JSON object a line per match to this file")
        ->type_name("FILE")
        ->needs(simulate);
    simulate->excludes(driver)->excludes(shot);

    std::ostringstream out, err;
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        result.run = false;
        // Help and version end successfully; every usage error ends with 2.
        result.exitCode = cli.exit(e, out, err) == 0 ? 0 : 2;
        result.message = out.str() + err.str();
        return result;
    }
    if (*seedOption) o.seed = seed;
    o.dataDir = dataDir;
    o.screenshotPath = screenshot;
    if (!std::isfinite(after) || after < 0) {
        result.run = false;
        result.exitCode = 2;
        result.message = "--after: the time must be a non-negative number of seconds\n";
        return result;
    }
    o.screenshotAfter = after;
    o.ads = *parseAdsMode(ads);

    if (*simulate) {
        SimulateRequest request;
        request.run.matches = matches;
        request.run.combo = combo == "on";
        request.run.threads = threads;
        request.run.seed = seed;
        request.seedGiven = static_cast<bool>(*seedOption);
        request.out = outFile;
        std::string problem;
        for (const std::string& word : levels) {
            if (const auto level = Zandri::rules::parseLevel(word)) request.run.levels.push_back(*level);
            else problem = "--levels: '" + word + "' is not a level (easy, normal or hard)\n";
        }
        if (problem.empty() && (levels.size() < 2 || levels.size() > 4))
            problem = "--simulate needs --levels with two to four levels, one per seat (e.g. --levels hard,normal)\n";
        if (!problem.empty()) {
            result.run = false;
            result.exitCode = 2;
            result.message = problem;
            return result;
        }
        result.simulate = std::move(request);
    }
    return result;
}

CliResult parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

} // namespace app
