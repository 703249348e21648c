/*
 * Converts command-line arguments into a CliResult and renders the same options as a roff manual
 * page. Both paths start at makeCli, which binds some options straight to AppOptions and the rest
 * to a local Parsed, whose raw text and numbers need checking or converting first. Parsing then
 * runs in two stages: the CLI library applies the per-option rules and the exclusions, and
 * parseCommandLine applies what the library was not asked to check, such as the number of levels.
 * Nothing is printed or ended here: a failure, like help or version, comes back as run = false
 * with an exit code and a message.
 */
#include "app/Cli.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <memory>
#include <sstream>

#include "game/rules/Computer.h"

namespace app {

namespace {

// Kept to one line without a full stop: the manual's NAME section takes it as it is, and makeCli
// adds the stop itself.
constexpr const char* kSummary = "place playing cards on a 7 x 7 board and score every line of three";

// What the parser writes besides the options themselves.
struct Parsed {
    // The initial values here are the defaults when an option is left out. The help texts in
    // makeCli repeat them by hand, so the two have to change together.
    std::string dataDir, screenshot, ads = "fill", renderer = "auto";
    std::uint64_t seed = 0;
    float after = 2.0f;
    // Belongs to the CLI::App that makeCli returns, so it may be used only while that object
    // lives. It tells a given seed of 0 from no seed at all, which the number alone cannot.
    CLI::Option* seedOption = nullptr;
    // Self-play (--simulate and the options that go with it).
    std::int64_t matches = 0;
    std::vector<std::string> levels;
    std::string combo = "on", outFile;
    // 0 means that --threads was not given; the positive-number check keeps a user from entering 0
    // directly.
    int threads = 0;
    CLI::Option* simulateOption = nullptr;
};

// The one table of options, bound to `o` and `p`: --help, the manual page and
// the parser all read it.
std::unique_ptr<CLI::App> makeCli(AppOptions& o, Parsed& p) {
    auto cli = std::make_unique<CLI::App>(
        std::string("Zandri: ") + kSummary + ".\nWithout a mode flag the game opens in a window.", "zandri");
    cli->set_version_flag("--version", std::string("zandri ") + kVersion);
    cli->add_option("--scene", o.scene,
                    "First scene, by build index or name (title, match, ...); default: the title screen")
        ->type_name("N|NAME");
    p.seedOption = cli->add_option("--seed", p.seed, "Seed of the random generator; default: a new one each run")
                       ->type_name("N")
                       ->check(CLI::NonNegativeNumber); // a "-1" would otherwise wrap around
    cli->add_option("--data-dir", p.dataDir,
                    "Folder for settings and saves; default: the per-user data folder (~/.local/share/Zandri/Zandri)")
        ->type_name("DIR");
    auto* driver = cli->add_flag("--driver", o.driver,
                                 "Run without a window, taking JSON-line commands on standard input");
    auto* shot = cli->add_option("--screenshot", p.screenshot,
                                 "Run without a window, write the frame to this PNG file and exit")
                     ->type_name("PATH");
    cli->add_option("--after", p.after, "Seconds of game time to run before --screenshot takes its picture (default 2)")
        ->type_name("SECONDS")
        ->needs(shot);
    cli->add_option("--remote-config", o.remoteConfig,
                    "Remote configuration: a file path or an http(s) URL; 'none' makes every fetch fail")
        ->type_name("SOURCE");
    cli->add_option("--house-ad-host", o.houseAdHost, "Host the house advertisements are fetched from")
        ->type_name("HOST");
    cli->add_option("--ads", p.ads, "Simulated ad network: fill (default), nofill or fail-open")
        ->type_name("MODE")
        ->check(CLI::IsMember({"fill", "nofill", "fail-open"}));
    cli->add_option("--renderer", p.renderer,
                    "How the window is drawn: auto (default: the GPU, or SDL's software renderer where the GPU "
                    "driver is itself a software rasterizer), gpu or software")
        ->type_name("MODE")
        ->check(CLI::IsMember({"auto", "gpu", "software"}));
    // An exclusion is recorded on both options, so stating it once covers either order on the
    // command line, and the manual page shows it under both.
    driver->excludes(shot);

    p.simulateOption = cli->add_option("--simulate", p.matches,
                                       "Play N matches between computer seats at full speed, without a window, "
                                       "and print a summary")
                           ->type_name("N")
                           ->check(CLI::PositiveNumber);
    cli->add_option("--levels", p.levels,
                    "With --simulate: the level of each seat, two to four of easy, normal, hard (e.g. hard,normal)")
        ->type_name("L0,L1[,L2,L3]")
        ->delimiter(',')
        ->needs(p.simulateOption);
    cli->add_option("--combo", p.combo, "With --simulate: combo mode on (default) or off")
        ->type_name("on|off")
        ->check(CLI::IsMember({"on", "off"}))
        ->needs(p.simulateOption);
    cli->add_option("--threads", p.threads, "With --simulate: threads to play on (default: one per core)")
        ->type_name("T")
        ->check(CLI::PositiveNumber)
        ->needs(p.simulateOption);
    cli->add_option("--out", p.outFile, "With --simulate: write one JSON object a line per match to this file")
        ->type_name("FILE")
        ->needs(p.simulateOption);
    // Together with the exclusion above, this leaves at most one of --driver, --screenshot and
    // --simulate in a run.
    p.simulateOption->excludes(driver)->excludes(shot);
    return cli;
}

// Text as roff shows it literally: backslashes and hyphens escaped, and no
// line that starts like a request.
std::string roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        lineStart = c == '\n';
    }
    return out;
}

} // namespace

CliResult parseCommandLine(const std::vector<std::string>& args) {
    CliResult result;
    AppOptions& o = result.options;
    Parsed p;
    const auto app = makeCli(o, p);
    CLI::App& cli = *app;

    std::ostringstream out, err;
    try {
        // The library's vector overload takes arguments from the back, so they must be handed over
        // last first; in the given order, an option's value would be read before its name.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        result.run = false;
        // Help and version end successfully; every usage error ends with 2.
        result.exitCode = cli.exit(e, out, err) == 0 ? 0 : 2;
        result.message = out.str() + err.str();
        return result;
    }
    // Assigned only when --seed was on the command line, so an absent seed leaves the option's own
    // initial state.
    if (*p.seedOption) o.seed = p.seed;
    o.dataDir = p.dataDir;
    o.screenshotPath = p.screenshot;
    // Number parsing can accept "inf" and "nan". A NaN is not below zero either, so the finite
    // test is what stops it.
    if (!std::isfinite(p.after) || p.after < 0) {
        result.run = false;
        result.exitCode = 2;
        result.message = "--after: the time must be a non-negative number of seconds\n";
        return result;
    }
    o.screenshotAfter = p.after;
    // Dereferenced without a test because the IsMember checks, and the defaults in Parsed, limit
    // the words. A mode added to those lists must also be known to these two parsers.
    o.ads = *parseAdsMode(p.ads);
    o.renderer = *parseRendererChoice(p.renderer);

    if (*p.simulateOption) {
        SimulateRequest request;
        request.run.matches = p.matches;
        request.run.combo = p.combo == "on";
        request.run.threads = p.threads;
        request.run.seed = p.seed;
        // request.run.seed is 0 both for "--seed 0" and for no seed; this flag separates the two.
        request.seedGiven = static_cast<bool>(*p.seedOption);
        request.out = p.outFile;
        std::string problem;
        // "hard,normal" arrives as two words, already split at the comma. With several unknown
        // words, the message names the last one.
        for (const std::string& word : p.levels) {
            if (const auto level = Zandri::rules::parseLevel(word)) request.run.levels.push_back(*level);
            else problem = "--levels: '" + word + "' is not a level (easy, normal or hard)\n";
        }
        // Counted only once every word is a known level, so a misspelling is reported first.
        // Leaving out --levels gives a count of 0 and ends here too.
        if (problem.empty() && (p.levels.size() < 2 || p.levels.size() > 4))
            problem = "--simulate needs --levels with two to four levels, one per seat (e.g. --levels hard,normal)\n";
        if (!problem.empty()) {
            result.run = false;
            result.exitCode = 2;
            result.message = problem;
            return result;
        }
        // Set only after every check has passed, so a rejected request never leaves a simulation
        // in the result.
        result.simulate = std::move(request);
    }
    return result;
}

CliResult parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string manPage(const std::string& date, const std::string& dataFromProgram) {
    AppOptions o;
    Parsed p;
    // Nothing is parsed here; `o` and `p` exist only to give the options something to bind to.
    const auto cli = makeCli(o, p);
    std::ostringstream m;
    m << ".TH ZANDRI 6 \"" << date << "\" \"zandri " << kVersion << "\" \"Games\"\n"
      << ".SH NAME\nzandri \\- " << roff(kSummary) << "\n"
      << ".SH SYNOPSIS\n.B zandri\n[\\fIOPTIONS\\fR]\n"
      << ".SH DESCRIPTION\n"
      << roff(cli->get_description()) << "\n"
      << ".SH OPTIONS\n";
    for (const CLI::Option* opt : cli->get_options()) {
        std::string names;
        // Only the bare name goes through roff(); the font codes and leading hyphens are already
        // in roff form. "data-dir" comes out as \fB\-\-data\-dir\fR.
        for (const auto& s : opt->get_snames()) names += (names.empty() ? "" : ", ") + ("\\fB\\-" + roff(s) + "\\fR");
        for (const auto& l : opt->get_lnames())
            names += (names.empty() ? "" : ", ") + ("\\fB\\-\\-" + roff(l) + "\\fR");
        if (opt->get_type_size() != 0 && !opt->get_type_name().empty())
            names += " \\fI" + roff(opt->get_type_name()) + "\\fR";
        std::string text = opt->get_description();
        // Joined as plain text and escaped once when written below. The entry for --after thus
        // ends with "; needs --screenshot".
        for (const CLI::Option* other : opt->get_excludes()) text += "; not with " + other->get_name();
        for (const CLI::Option* other : opt->get_needs()) text += "; needs " + other->get_name();
        m << ".TP\n" << names << "\n" << roff(text) << "\n";
    }
    m << ".SH EXIT STATUS\n"
      << ".TP\n0\nThe game ended normally, or help, version or a screenshot was written.\n"
      << ".TP\n2\n"
      << roff(
             "A usage error of the command line, or a fault in the surroundings: no display, a "
             "missing font (package fonts-dejavu-core), an unusable data folder or game "
             "configuration. A message on standard error names it.")
      << "\n"
      << ".SH ENVIRONMENT\n"
      << ".TP\n.B ZANDRI_CONFIG\n"
      << roff("The game configuration file to read instead of the installed one.") << "\n"
      << ".TP\n.B SDL_VIDEODRIVER\n"
      << roff("\"offscreen\" runs without a display, as the headless modes do.") << "\n"
      << ".SH FILES\n"
      << ".TP\n.I " << roff(dataFromProgram) << "\n"
      << roff(
             "The game's data (config/, assets/), found relative to the folder of the program; for /usr/bin/zandri "
             "that is /usr/share/zandri.")
      << "\n"
      << ".TP\n.I ~/.local/share/Zandri/Zandri/\n"
      << roff(
             "Settings and saves (prefs.sqlite3 and the other files the game writes), unless --data-dir names "
             "another folder.")
      << "\n";
    return m.str();
}

} // namespace app
