/*
 * Checks parseCommandLine against a table of command lines and, in a separate test, checks the
 * help text. Each row holds the arguments, the expected run flag and exit code, and optionally a
 * function that looks at the parsed options. Rows fall into three groups: accepted options run
 * with code 0, help and version don't run but also give 0, and rejected input doesn't run and
 * gives 2.
 */
#include <gtest/gtest.h>

#include "app/Cli.h"

namespace {

using app::AdsMode;
using app::parseCommandLine;

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    bool run;
    int exitCode;
    // Null in the rows that don't run, since they have no options worth looking at.
    std::function<void(const app::AppOptions&)> check;
};

class CliTable : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliTable, ParsesAsDocumented) {
    const CliCase& c = GetParam();
    const app::CliResult r = parseCommandLine(c.args);
    EXPECT_EQ(r.run, c.run) << r.message;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.message;
    // The expectations above don't stop the test when they fail, so the result is tested again
    // before its options are read. Calling an empty std::function would throw.
    if (r.run && c.check) c.check(r.options);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliTable,
    ::testing::Values(
        CliCase{"defaults", {}, true, 0,
                [](const app::AppOptions& o) {
                    EXPECT_TRUE(o.scene.empty());
                    // The seed is optional, so leaving it out differs from passing 0; the row
                    // "seed zero is a seed" covers the other side.
                    EXPECT_FALSE(o.seed.has_value());
                    EXPECT_TRUE(o.dataDir.empty());
                    EXPECT_FALSE(o.driver);
                    EXPECT_TRUE(o.screenshotPath.empty());
                    EXPECT_EQ(o.ads, AdsMode::Fill);
                }},
        CliCase{"everything",
                {"--scene", "match", "--seed", "18446744073709551615", "--data-dir", "/tmp/z", "--remote-config",
                 "none", "--house-ad-host", "localhost:8080", "--ads", "fail-open"},
                true, 0,
                [](const app::AppOptions& o) {
                    EXPECT_EQ(o.scene, "match");
                    // This is 2^64 - 1, the largest unsigned 64-bit value. Parsing through a
                    // signed type or a double would not give it back exactly.
                    EXPECT_EQ(o.seed, 18446744073709551615ULL);
                    EXPECT_EQ(o.dataDir, "/tmp/z");
                    EXPECT_EQ(o.remoteConfig, "none");
                    EXPECT_EQ(o.houseAdHost, "localhost:8080");
                    EXPECT_EQ(o.ads, AdsMode::FailOpen);
                }},
        CliCase{"seed zero is a seed", {"--seed", "0"}, true, 0,
                [](const app::AppOptions& o) { EXPECT_EQ(o.seed, 0u); }},
        CliCase{"screenshot", {"--screenshot", "out.png", "--after", "1.5", "--scene", "1"}, true, 0,
                [](const app::AppOptions& o) {
                    EXPECT_EQ(o.screenshotPath, "out.png");
                    EXPECT_FLOAT_EQ(o.screenshotAfter, 1.5f);
                    EXPECT_EQ(o.scene, "1");
                }},
        CliCase{"driver", {"--driver", "--ads", "nofill"}, true, 0,
                [](const app::AppOptions& o) {
                    EXPECT_TRUE(o.driver);
                    EXPECT_EQ(o.ads, AdsMode::NoFill);
                }},
        CliCase{"help", {"--help"}, false, 0, nullptr},
        CliCase{"version", {"--version"}, false, 0, nullptr},
        CliCase{"unknown flag", {"--fullscreen"}, false, 2, nullptr},
        CliCase{"bad ads mode", {"--ads", "always"}, false, 2, nullptr},
        CliCase{"seed not a number", {"--seed", "abc"}, false, 2, nullptr},
        CliCase{"negative seed", {"--seed", "-1"}, false, 2, nullptr},
        CliCase{"after without screenshot", {"--after", "2"}, false, 2, nullptr},
        CliCase{"negative after", {"--screenshot", "a.png", "--after", "-1"}, false, 2, nullptr},
        CliCase{"driver and screenshot", {"--driver", "--screenshot", "a.png"}, false, 2, nullptr}),
    [](const auto& param) {
        // Google Test doesn't accept spaces in parameter names, so "bad ads mode" becomes
        // "bad_ads_mode". Names must still differ after this replacement.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Cli, HelpNamesEveryOption) {
    const app::CliResult r = parseCommandLine(std::vector<std::string>{"--help"});
    // The list is kept by hand, so a new option is checked only once it is added here.
    for (const char* flag : {"--scene", "--seed", "--data-dir", "--driver", "--screenshot", "--after",
                             "--remote-config", "--house-ad-host", "--ads", "--version"})
        EXPECT_NE(r.message.find(flag), std::string::npos) << flag;
}

} // namespace
