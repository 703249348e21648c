/*
 * Runs argument lists through the command line parser and checks what comes back: whether to run,
 * the exit code, and the parsed options or the self-play request. One table covers the ordinary
 * options and a second covers --simulate with the flags that depend on it. In both tables a
 * refused command line has exit code 2. Help and version also stop the program from running, but
 * with code 0. The last test ties the help text to the list of flags.
 */
#include <gtest/gtest.h>

#include "app/Cli.h"
#include "support/test_name.h"

namespace {

using app::AdsMode;
using app::parseCommandLine;

// One command line and its expected outcome. The exit code is compared even when run is true,
// where it must be 0.
struct CliCase {
    const char* name;
    std::vector<std::string> args;
    bool run;
    int exitCode;
    // Looks at the parsed options of a row that runs; rows that end without running leave it null.
    std::function<void(const app::AppOptions&)> check;
};
// Names the case in test lists and failure messages.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class CliTable : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliTable, ParsesAsDocumented) {
    const CliCase& c = GetParam();
    const app::CliResult r = parseCommandLine(c.args);
    EXPECT_EQ(r.run, c.run) << r.message;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.message;
    // The options are read only after a successful parse, and calling a null check would throw, so
    // both conditions are needed.
    if (r.run && c.check) c.check(r.options);
}

// Each row becomes a test of its own. GoogleTest accepts only letters, digits and underscores in
// such names, so the row names, which contain spaces, go through testName first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliTable,
    ::testing::Values(
        CliCase{"defaults",
                {},
                true,
                0,
                [](const app::AppOptions& o) {
                    EXPECT_TRUE(o.scene.empty());
                    // No seed is different from seed zero: here the optional is empty, while the
                    // row with "--seed 0" expects it to hold 0.
                    EXPECT_FALSE(o.seed.has_value());
                    EXPECT_TRUE(o.dataDir.empty());
                    EXPECT_FALSE(o.driver);
                    EXPECT_TRUE(o.screenshotPath.empty());
                    EXPECT_EQ(o.ads, AdsMode::Fill);
                    EXPECT_EQ(o.renderer, app::RendererChoice::Auto);
                }},
        CliCase{"everything",
                {"--scene", "match", "--seed", "18446744073709551615", "--data-dir", "/tmp/z", "--remote-config",
                 "none", "--house-ad-host", "localhost:8080", "--ads", "fail-open", "--renderer", "software"},
                true,
                0,
                [](const app::AppOptions& o) {
                    EXPECT_EQ(o.scene, "match");
                    // This is the largest 64-bit unsigned value, so a parser that went through a
                    // signed integer or a double would fail here.
                    EXPECT_EQ(o.seed, 18446744073709551615ULL);
                    EXPECT_EQ(o.dataDir, "/tmp/z");
                    EXPECT_EQ(o.remoteConfig, "none");
                    EXPECT_EQ(o.houseAdHost, "localhost:8080");
                    EXPECT_EQ(o.ads, AdsMode::FailOpen);
                    EXPECT_EQ(o.renderer, app::RendererChoice::Software);
                }},
        CliCase{"gpu renderer",
                {"--renderer", "gpu"},
                true,
                0,
                [](const app::AppOptions& o) { EXPECT_EQ(o.renderer, app::RendererChoice::Gpu); }},
        CliCase{
            "seed zero is a seed", {"--seed", "0"}, true, 0, [](const app::AppOptions& o) { EXPECT_EQ(o.seed, 0u); }},
        CliCase{"screenshot",
                {"--screenshot", "out.png", "--after", "1.5", "--scene", "1"},
                true,
                0,
                [](const app::AppOptions& o) {
                    EXPECT_EQ(o.screenshotPath, "out.png");
                    // The delay depends on --screenshot: the rows further down refuse --after
                    // without it, and refuse a negative delay even with it.
                    EXPECT_FLOAT_EQ(o.screenshotAfter, 1.5f);
                    // The scene stays text even when it looks like a number.
                    EXPECT_EQ(o.scene, "1");
                }},
        CliCase{"driver",
                {"--driver", "--ads", "nofill"},
                true,
                0,
                [](const app::AppOptions& o) {
                    EXPECT_TRUE(o.driver);
                    EXPECT_EQ(o.ads, AdsMode::NoFill);
                }},
        CliCase{"help", {"--help"}, false, 0, nullptr}, CliCase{"version", {"--version"}, false, 0, nullptr},
        CliCase{"unknown flag", {"--fullscreen"}, false, 2, nullptr},
        CliCase{"bad ads mode", {"--ads", "always"}, false, 2, nullptr},
        CliCase{"bad renderer", {"--renderer", "vulkan"}, false, 2, nullptr},
        CliCase{"seed not a number", {"--seed", "abc"}, false, 2, nullptr},
        CliCase{"negative seed", {"--seed", "-1"}, false, 2, nullptr},
        CliCase{"after without screenshot", {"--after", "2"}, false, 2, nullptr},
        CliCase{"negative after", {"--screenshot", "a.png", "--after", "-1"}, false, 2, nullptr},
        CliCase{"driver and screenshot", {"--driver", "--screenshot", "a.png"}, false, 2, nullptr}),
    [](const auto& param) { return testsupport::testName(param.param.name); });

// Checks the self-play request, which the parser returns apart from the ordinary options.
TEST(Cli, SimulateOptions) {
    using Zandri::rules::Level;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode; // 0: a self-play run is asked for
        std::vector<Level> levels;
    };
    // The accepted rows have two and four levels, while one and five are refused. A count of zero
    // is refused for matches and for threads, --levels and --out need --simulate, and --driver
    // can't be combined with it.
    const Case cases[] = {
        {"two seats", {"--simulate", "10", "--levels", "hard,normal"}, 0, {Level::Hard, Level::Normal}},
        {"four seats",
         {"--simulate", "1", "--levels", "easy,normal,hard,Hard"},
         0,
         {Level::Easy, Level::Normal, Level::Hard, Level::Hard}},
        {"one seat", {"--simulate", "10", "--levels", "hard"}, 2, {}},
        {"five seats", {"--simulate", "10", "--levels", "easy,easy,easy,easy,easy"}, 2, {}},
        {"no levels", {"--simulate", "10"}, 2, {}},
        {"unknown level", {"--simulate", "10", "--levels", "hard,expert"}, 2, {}},
        {"no matches", {"--simulate", "0", "--levels", "hard,normal"}, 2, {}},
        {"bad combo", {"--simulate", "5", "--levels", "hard,normal", "--combo", "yes"}, 2, {}},
        {"no threads", {"--simulate", "5", "--levels", "hard,normal", "--threads", "0"}, 2, {}},
        {"levels alone", {"--levels", "hard,normal"}, 2, {}},
        {"out alone", {"--out", "x.jsonl"}, 2, {}},
        {"with driver", {"--simulate", "5", "--levels", "hard,normal", "--driver"}, 2, {}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure below, since the checks themselves don't print it.
        SCOPED_TRACE(c.name);
        const app::CliResult r = parseCommandLine(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.message;
        // A request must be present exactly when the exit code is 0, so a refused line can't leave
        // a half-filled one behind.
        EXPECT_EQ(r.simulate.has_value(), c.exitCode == 0);
        if (r.simulate) {
            EXPECT_TRUE(r.run);
            // Order and repeats are kept, and case is ignored: "easy,normal,hard,Hard" gives Easy,
            // Normal, Hard, Hard.
            EXPECT_EQ(r.simulate->run.levels, c.levels);
        }
    }

    // Sets every self-play option to something other than its default, so an option that was
    // parsed but not stored would show up.
    const app::CliResult full = parseCommandLine(
        std::vector<std::string>{"--simulate", "250", "--levels", "easy,normal", "--combo", "off", "--seed", "9",
                                 "--threads", "3", "--out", "runs.jsonl"});
    // Stops the test here if there is no request, because the lines below dereference it.
    ASSERT_TRUE(full.simulate) << full.message;
    EXPECT_EQ(full.simulate->run.matches, 250);
    EXPECT_FALSE(full.simulate->run.combo);
    EXPECT_EQ(full.simulate->run.seed, 9u);
    // Tells a seed from the command line apart from none; it is true here and false for the
    // defaults below.
    EXPECT_TRUE(full.simulate->seedGiven);
    EXPECT_EQ(full.simulate->run.threads, 3);
    EXPECT_EQ(full.simulate->out, "runs.jsonl");
    const app::CliResult defaults = parseCommandLine(
        std::vector<std::string>{"--simulate", "2", "--levels", "normal,normal"});
    ASSERT_TRUE(defaults.simulate);
    EXPECT_TRUE(defaults.simulate->run.combo);
    EXPECT_FALSE(defaults.simulate->seedGiven);
    // Zero can only come from leaving the option out, as the table above refuses "--threads 0".
    EXPECT_EQ(defaults.simulate->run.threads, 0) << "every core";
    EXPECT_TRUE(defaults.simulate->out.empty());
}

TEST(Cli, HelpNamesEveryOption) {
    const app::CliResult r = parseCommandLine(std::vector<std::string>{"--help"});
    // The list is written by hand, so a new option is checked only once it is added here. The
    // search is for the bare flag, which leaves the wording around it free to change.
    for (const char* flag : {"--scene", "--seed", "--data-dir", "--driver", "--screenshot", "--after",
                             "--remote-config", "--house-ad-host", "--ads", "--renderer", "--version", "--simulate",
                             "--levels", "--combo", "--threads", "--out"})
        EXPECT_NE(r.message.find(flag), std::string::npos) << flag;
}

} // namespace
