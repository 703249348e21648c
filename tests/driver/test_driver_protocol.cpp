// The protocol's framing and its refusals: one answer per line whatever the
// line holds, errors as sentences, and a session that survives them.
#include <random>

#include "app/driver/DriverArgs.h"
#include "driver_fixture.h"
#include "engine/prefs.h"
#include "support/test_name.h"

namespace drivertest {
namespace {

struct BadLine {
    const char* what;
    std::string line;
};

// GoogleTest finds this overload by argument type and uses it to print a parameter. Without it, a
// failing row could dump its whole structure, including a line of 70000 characters.
void PrintTo(const BadLine& bad, std::ostream* os) { *os << bad.what; }

// Several rows isolate one bound by staying within the others. Deep nesting is 10000 bytes, well
// under 64 KiB, so only its depth is extreme; the 70000 padding spaces sit in otherwise valid
// JSON, so only length can refuse them. At 60 frames a second, 36001 frames is one more than ten
// minutes. Each label must stay distinct once turned into a test name, because GoogleTest rejects
// duplicates.
const std::vector<BadLine> kBadLines = {
    {"empty line", ""},
    {"not JSON", "hello"},
    {"truncated object", R"({"op":"state")"},
    {"array", R"([{"op":"state"}])"},
    {"number", "42"},
    {"no op", "{}"},
    {"op not a text", R"({"op":5})"},
    {"unknown op", R"({"op":"fly"})"},
    {"invalid UTF-8", "{\"op\":\"\xff\xfe\"}"},
    {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
    {"load without scene", R"({"op":"load"})"},
    {"load unknown index", R"({"op":"load","scene":99})"},
    {"load unknown name", R"({"op":"load","scene":"nowhere"})"},
    {"load scene of wrong type", R"({"op":"load","scene":[1]})"},
    {"step without seconds", R"({"op":"step"})"},
    {"step seconds as text", R"({"op":"step","seconds":"1"})"},
    {"step negative", R"({"op":"step","seconds":-1})"},
    {"step absurdly long", R"({"op":"step","seconds":1e300})"},
    {"frames fraction", R"({"op":"frames","count":1.5})"},
    {"frames huge", R"({"op":"frames","count":18446744073709551615})"},
    {"find without path", R"({"op":"find"})"},
    {"find nothing", R"({"op":"find","path":"NoSuchObject"})"},
    {"find empty path", R"({"op":"find","path":""})"},
    {"tree unknown subtree", R"({"op":"tree","path":"NoSuchObject"})"},
    {"log since negative", R"({"op":"log","since":-1})"},
    {"log since text", R"({"op":"log","since":"0"})"},
    {"click without target", R"({"op":"click"})"},
    {"click with x only", R"({"op":"click","x":10})"},
    {"click unknown path", R"({"op":"click","path":"NoSuchObject"})"},
    {"drag without to", R"({"op":"drag","from":{"x":1,"y":2}})"},
    {"drag point not object", R"({"op":"drag","from":[1,2],"to":{"x":1,"y":2}})"},
    {"drag zero steps", R"({"op":"drag","from":{"x":1,"y":2},"to":{"x":3,"y":4},"steps":0})"},
    {"key other", R"({"op":"key","key":"f13"})"},
    {"key missing", R"({"op":"key"})"},
    {"options too many players", R"({"op":"options","NoOfPlayers":7})"},
    {"options flag as number", R"({"op":"options","ISAION":1})"},
    {"ads unknown action", R"({"op":"ads","action":"fly"})"},
    {"ads consent without answer", R"({"op":"ads","action":"consent"})"},
    {"ads set unknown fill", R"({"op":"ads","action":"set","fill":"always"})"},
    {"screenshot without path", R"({"op":"screenshot"})"},
    // Over the documented bounds.
    {"step over ten minutes", R"({"op":"step","seconds":600.5})"},
    {"frames over ten minutes", R"({"op":"frames","count":36001})"},
    {"screenshot path with NUL", std::string(R"({"op":"screenshot","path":"/tmp/shot.png\u0000.txt"})")},
    {"path over 4096 bytes", R"({"op":"find","path":")" + std::string(5000, 'S') + R"("})"},
    {"line over 64 KiB", R"({"op":"state","pad":")" + std::string(70000, ' ') + R"("})"},
    {"nesting over 32", R"({"op":"state","pad":)" + std::string(40, '[') + std::string(40, ']') + "}"},
};

class DriverBadLines : public DriverTest, public ::testing::WithParamInterface<BadLine> {};

// Each row runs on a fresh fixture. The valid command at the end matters as much as the refusal:
// it shows that the bad line left no half-read input or broken state behind.
TEST_P(DriverBadLines, AnswerIsAnErrorSentenceAndTheSessionGoesOn) {
    const json answer = sendLine(GetParam().line);
    EXPECT_EQ(answer["ok"], false);
    // This has to be an assertion that stops the test, because the next line reads the value as a
    // string and would throw on another type. The presence check comes first, since indexing a
    // const object by an absent key is not allowed.
    ASSERT_TRUE(answer.contains("error") && answer["error"].is_string());
    // More than eight characters rules out an empty message or a bare short code, without tying
    // the test to exact wording.
    EXPECT_GT(answer["error"].get<std::string>().size(), 8u);
    EXPECT_FALSE(session_->ended());
    EXPECT_EQ(send({{"op", "scenes"}})["ok"], true);
}

INSTANTIATE_TEST_SUITE_P(Table, DriverBadLines, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<BadLine>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, while the labels hold spaces and, in "invalid UTF-8", a
                             // hyphen.
                             return testsupport::testName(param.param.what);
                         });

// All 400 rounds share one session, so a mutated line that is still valid really takes effect, and
// later rounds run on whatever scene and options it left.
TEST_F(DriverTest, MangledCommandsNeverCrashTheSession) {
    // Valid commands with characters dropped, replaced or duplicated at
    // random: each must give exactly one well-formed answer.
    const std::vector<std::string> seeds = {R"({"op":"load","scene":"match"})",
                                            R"({"op":"step","seconds":0.05})",
                                            R"({"op":"drag","from":{"path":"S0"},"to":{"x":360,"y":640},"steps":2})",
                                            R"({"op":"click","x":100,"y":200})",
                                            R"({"op":"find","path":"S9"})",
                                            R"({"op":"options","NoOfPlayers":3,"ISAION":false})",
                                            R"({"op":"log","since":0})",
                                            R"({"op":"state"})",
                                            R"({"op":"key","key":"back"})",
                                            R"({"op":"ads","action":"set","fill":"nofill"})"};
    // The standard fixes the output of this generator for a given seed, and the code reduces it
    // with a plain modulo rather than a library distribution. A failing round therefore repeats
    // identically on every platform.
    std::mt19937 gen(5);
    // Mostly characters that carry meaning in JSON, to reach deeper than plain noise would. The
    // last few add a control byte, DEL, a UTF-8 lead byte with no continuation, and the first
    // letters of true, false and null. There is no line break, so one mutated string remains one
    // command.
    const std::string junk = "{}[]\":,0123456789.-eE \\\x01\x7f\xc3tfn";
    for (int round = 0; round < 400; ++round) {
        std::string line = seeds[gen() % seeds.size()];
        const int edits = 1 + static_cast<int>(gen() % 4);
        // The emptiness check protects the modulo below, which would divide by zero on an empty
        // line.
        for (int e = 0; e < edits && !line.empty(); ++e) {
            const std::size_t at = gen() % line.size();
            switch (gen() % 3) {
            case 0: line.erase(at, 1); break;
            case 1: line[at] = junk[gen() % junk.size()]; break;
            default: line.insert(at, 1, line[at]); break;
            }
        }
        // Either outcome is acceptable, since an edit may leave a valid command. Only an explicit
        // refusal must carry a text, and the mutated line is printed so the case can be replayed.
        const json answer = sendLine(line);
        if (answer.value("ok", true) == false) {
            EXPECT_TRUE(answer["error"].is_string()) << line;
        }
    }
    // A mutated options command may have been accepted. These options are set through a free
    // function, not held by this session, so they are put back to two seats with the computer and
    // no combo mode for the tests that follow.
    app::driver::setMatchOptions(2, true, false);
}

TEST_F(DriverTest, LongLinesCostBoundedMemoryAndComeBackAsShortErrors) {
    // 8 MB without a line break, then a normal command: the long line is
    // refused without being kept or echoed, and the session goes on.
    const std::string input = R"({"op":"find","path":")" + std::string(8u << 20, 'x') + "\"}\n{\"op\":\"scenes\"}\n";
    // The input holds 8388608 filler characters, far over the line limit. Exactly two answers
    // means the rest of the long line was skipped up to its line break, not cut into further
    // commands.
    const auto answers = runLines(*host_, input);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["ok"], false);
    EXPECT_LT(answers[0].dump().size(), 200u) << "the line is not echoed";
    EXPECT_EQ(answers[1]["ok"], true);
}

TEST_F(DriverTest, BoundsThemselvesAreAccepted) {
    must({{"op", "frames"}, {"count", 0}});
    // The limit is inclusive: 600 seconds at 60 frames a second gives 36000 frames, while the
    // table above refuses 600.5 seconds and 36001 frames.
    EXPECT_EQ(must({{"op", "step"}, {"seconds", app::driver::Session::kMaxStepSeconds}})["frames"], 36000);
    // This path is refused too, but for another reason. Checking the message separates a lookup
    // that found nothing from a refusal over length.
    const json answer = send({{"op", "find"}, {"path", std::string(app::driver::kMaxTextBytes, 'S')}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("No object matches"), std::string::npos)
        << "a path at the bound is looked up";
}

TEST_F(DriverTest, StreamGivesOneAnswerPerLineAndStopsAfterQuit) {
    host_->engine().prefs().setInt("DriverMark", 7);
    // Starting from -1 means a later 0 can only have been written by the run itself.
    int code = -1;
    const auto answers = runLines(*host_,
                                  "{\"op\":\"scenes\"}\n"
                                  "not json\n"
                                  "\n"
                                  "{\"op\":\"frames\",\"count\":3}\r\n"
                                  "{\"op\":\"quit\"}\n"
                                  "{\"op\":\"frames\",\"count\":100}\n",
                                  &code);
    EXPECT_EQ(code, 0);
    // The empty line counts as a line and gets its own refusal, so five lines up to and including
    // quit give five answers.
    ASSERT_EQ(answers.size(), 5u) << "nothing after quit is read";
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[2]["ok"], false);
    EXPECT_EQ(answers[3]["frames"], 3) << "a CR before the line break is tolerated";
    EXPECT_EQ(answers[4]["ok"], true);
    // Three frames, not 103: the command after quit was not merely left unanswered, it did not
    // run.
    EXPECT_EQ(host_->engine().time().frameCount(), 3u);

    // quit saved the store: a fresh store on the same folder has the key.
    engine::Log log;
    // The host is still alive with the value in memory, so a second store on the folder is what
    // proves that the value reached the disk.
    engine::PreferenceStore reopened(dataDir_, log);
    EXPECT_EQ(reopened.getInt("DriverMark"), 7);
}

// The only line has no line break and there is no quit. It must still be answered, and running out
// of input must save and return 0 just as quit does.
TEST_F(DriverTest, EndOfInputSavesLikeANormalExit) {
    host_->engine().prefs().setString("DriverMark", "eof");
    int code = -1;
    EXPECT_EQ(runLines(*host_, "{\"op\":\"state\"}", &code).size(), 1u);
    EXPECT_EQ(code, 0);
    engine::Log log;
    engine::PreferenceStore reopened(dataDir_, log);
    EXPECT_EQ(reopened.getString("DriverMark"), "eof");
}

// Asking for the state must not itself load a scene or advance a frame.
TEST_F(DriverTest, NothingLoadsBeforeTheFirstLoad) {
    const json state = must({{"op", "state"}});
    EXPECT_TRUE(state["scene"].is_null());
    EXPECT_FALSE(state.contains("match"));
    EXPECT_EQ(host_->engine().time().frameCount(), 0u);
}

TEST_F(DriverTest, ScenesListsEveryRegisteredSceneByIndex) {
    const json scenes = must({{"op", "scenes"}})["scenes"];
    ASSERT_FALSE(scenes.empty());
    bool match = false;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (i > 0) {
            // Strictly rising indices also rule out duplicates. Gaps are allowed, so a client must
            // use the index field and not the position in the list.
            EXPECT_LT(scenes[i - 1]["index"].get<int>(), scenes[i]["index"].get<int>());
        }
        if (scenes[i]["name"] == "match") match = scenes[i]["index"] == 1;
    }
    EXPECT_TRUE(match) << scenes.dump();
}

TEST_F(DriverTest, StepRunsWholeFramesOfUnscaledTime) {
    EXPECT_EQ(must({{"op", "step"}, {"seconds", 0.5}})["frames"], 30);
    EXPECT_EQ(must({{"op", "step"}, {"seconds", 0}})["frames"], 0);
    const json frames = must({{"op", "frames"}, {"count", 6}});
    EXPECT_EQ(frames["frames"], 6);
    // Time adds up across commands: 30 + 0 + 6 frames make 36, or 0.6 seconds. The tolerance
    // absorbs rounding from summing frame times.
    EXPECT_NEAR(frames["time"].get<double>(), 36.0 / 60.0, 1e-4);
}

TEST_F(DriverTest, PrefsAnswersTypedValues) {
    auto& prefs = host_->engine().prefs();
    prefs.setInt("i", -3);
    prefs.setFloat("f", 0.25f);
    prefs.setString("s", "text");
    const json plain = must({{"op", "prefs"}})["plain"];
    EXPECT_EQ(plain["i"], -3);
    EXPECT_TRUE(plain["i"].is_number_integer());
    EXPECT_TRUE(plain["f"].is_number_float());
    // 0.25 has an exact binary form, so widening the float to a double loses nothing and the
    // comparison can be strict.
    EXPECT_DOUBLE_EQ(plain["f"].get<double>(), 0.25);
    EXPECT_EQ(plain["s"], "text");
}

TEST_F(DriverTest, LogReadsEntriesSinceAnIndex) {
    auto& log = host_->engine().log();
    // Read before writing, because start-up may already have logged entries and the first index
    // cannot be assumed to be zero.
    const std::size_t first = log.nextIndex();
    log.info("first line");
    log.error("second line");
    const json all = must({{"op", "log"}, {"since", first}});
    ASSERT_EQ(all["entries"].size(), 2u);
    EXPECT_EQ(all["entries"][0], json({{"i", first}, {"level", "info"}, {"text", "first line"}}));
    EXPECT_EQ(all["entries"][1]["level"], "error");
    // The returned index is one past the last entry. Passing it back as the next start gives
    // neither repeats nor gaps, which is what lets a client poll.
    EXPECT_EQ(all["next"], first + 2);
    EXPECT_TRUE(must({{"op", "log"}, {"since", all["next"]}})["entries"].empty());
}

TEST_F(DriverTest, OptionsChangeNothingWhenOneFieldIsBad) {
    const json set = must({{"op", "options"}, {"NoOfPlayers", 3}, {"ISAION", false}, {"ISComboModeOn", true}});
    EXPECT_EQ(set["options"], json({{"NoOfPlayers", 3}, {"ISAION", false}, {"ISComboModeOn", true}}));
    // The player count is valid and only the second field is wrong. The checks below still expect
    // 3 players, so a command must be validated whole before any field is applied.
    EXPECT_EQ(send({{"op", "options"}, {"NoOfPlayers", 4}, {"ISAION", "yes"}})["ok"], false);
    EXPECT_EQ(app::driver::matchOptions()["ISAION"], false);
    EXPECT_EQ(must({{"op", "state"}})["options"]["NoOfPlayers"], 3);
}

} // namespace
} // namespace drivertest
