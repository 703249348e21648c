// The online-services chain: dependency check, defaults, fetch, activation,
// copy into ADMOBCONSTANT and the start of the advertisement manager.
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/services/RemoteConfig.h"
#include "services_fixture.h"

#include "support/temp_dir.h"

namespace {

using services_test::ServicesTest;

struct RemoteConfigTest : ServicesTest {
    testsupport::TempDir tempDir{"zandri-rc"};
    // Refers to tempDir's path, so it must stay declared after tempDir: members are initialised in
    // declaration order.
    const std::filesystem::path& dir = tempDir.path();

    // Each call overwrites the same remote.json, so a test has one document at a time. The
    // temporary stream closes at the end of its statement, which puts the text on disk before the
    // path is returned.
    std::string writeDocument(const std::string& text) {
        const auto file = dir / "remote.json";
        std::ofstream(file) << text;
        return file.string();
    }
    // Adds a new RemoteConfig object on every call, so calling it twice runs the chain twice.
    // Choose the source or failure first, because the frames run in here.
    RemoteConfig& startChain() {
        auto& rc = engine.createObject("RemoteConfig").addComponent<RemoteConfig>();
        run.frames(16);
        return rc;
    }
    bool managerExists() const {
        bool found = false;
        engine.forEachObject([&](engine::SceneObject& o) { found = found || o.name() == "MyAdManager"; });
        return found;
    }
};

TEST_F(RemoteConfigTest, SuccessCopiesTheSixValuesAndStartsTheManagerOnce) {
    // The switches come both as JSON booleans and as the text "true"; the checks below expect both
    // forms to be read as booleans.
    useRemoteSource(writeDocument(R"({"Is_And_Banner_Show": false, "Is_And_Interstial_Show": "true",
        "Is_And_Reward_Show": true, "And_Banner_ID": "b/1", "And_Interstial_ID": "i/2", "And_Reward_ID": "r/3"})"));
    startChain();
    EXPECT_EQ(ADMOBCONSTANT::BANNERID, "b/1");
    EXPECT_EQ(ADMOBCONSTANT::INTERSIALID, "i/2");
    EXPECT_EQ(ADMOBCONSTANT::REWARDID, "r/3");
    EXPECT_FALSE(ADMOBCONSTANT::IsShowBanner);
    EXPECT_TRUE(ADMOBCONSTANT::IsShowInterstial);
    EXPECT_TRUE(ADMOBCONSTANT::IsShowReward);
    // Stops the test here when there is no manager object, before Instance() is used.
    ASSERT_TRUE(managerExists());
    EXPECT_TRUE(MyAdManager::Instance().IsInit);
    const auto log = infos();
    std::vector<std::string> chain;
    // Keeps four milestones in log order, cut to 20 characters because the last one goes on with a
    // varying fetch time. "RemoteConfig configured and ready!" becomes "RemoteConfig configu".
    // Comparing the whole list checks the order and that no milestone is repeated.
    for (const auto& t : log)
        if (t == "InitializeFirebase " || t == "RemoteConfig configured and ready!" || t == "Fetching data..." ||
            t.starts_with("Remote data loaded and ready (last fetch time "))
            chain.push_back(t.substr(0, 20));
    EXPECT_EQ(chain, (std::vector<std::string>{"InitializeFirebase ", "RemoteConfig configu", "Fetching data...",
                                               "Remote data loaded a"}));

    // A second run of the chain updates the values but does not start the ads again.
    platform::adsAnswerConsent(true);
    settle();
    useRemoteSource(writeDocument(R"({"And_Banner_ID": "b/9"})"));
    startChain();
    settle();
    EXPECT_EQ(ADMOBCONSTANT::BANNERID, "b/9");
    // The count covers both runs: a second start of the ads would make it 2.
    EXPECT_EQ(count(infos(), "Loading interstitial ad."), 1);
    // The banner switch was off when the ads started: no banner view in this run.
    EXPECT_FALSE(has(infos(), "Banner view created."));
}

TEST_F(RemoteConfigTest, BundledDocumentIsTheDefaultSource) {
    // No source is chosen here, so the chain runs on the one already in place.
    startChain();
    EXPECT_TRUE(MyAdManager::Instance().IsInit);
    EXPECT_TRUE(errors().empty());
}

// One way for the chain to fail: arrange sets it up before the start, and isError picks the log
// list searched for text.
struct FailureCase {
    const char* name;
    std::function<void(RemoteConfigTest&)> arrange;
    const char* text; // expected entry (prefix)
    bool isError;
};
// Names the case in test lists and failure messages.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ChainFailure : public RemoteConfigTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ChainFailure, WritesItsTextAndStartsNothing) {
    GetParam().arrange(*this);
    startChain();
    EXPECT_TRUE(hasPrefix(GetParam().isError ? errors() : infos(), GetParam().text)) << GetParam().text;
    EXPECT_FALSE(managerExists());
    // The nested_100000_deep and over_one_megabyte documents carry an And_Banner_ID, so copying
    // anything from a refused document would change this value.
    EXPECT_EQ(ADMOBCONSTANT::BANNERID, "1000000000000001/3000000001");
    EXPECT_FALSE(platform::adsStatus().initialised);
}

// The last argument turns name into the test's suffix, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ChainFailure,
    ::testing::Values(
        FailureCase{"missing_dependencies",
                    [](RemoteConfigTest&) {
                        platform::setDependencyStatus(platform::online::DependencyStatus::UnavailableMissing);
                    },
                    "Could not resolve all Firebase dependencies: UnavailableMissing", true},
        FailureCase{"source_none", [](RemoteConfigTest&) { ServicesTest::useRemoteSource("none"); },
                    "Fetch failed for unknown reason", false},
        FailureCase{"not_a_document",
                    [](RemoteConfigTest& self) { ServicesTest::useRemoteSource(self.writeDocument("[1, 2")); },
                    "Fetch failed for unknown reason", false},
        // A document from outside nested too deep (it used to overflow the
        // stack) or too large is a failed fetch; the refusal is logged too.
        FailureCase{"nested_100000_deep",
                    [](RemoteConfigTest& self) {
                        // The brackets balance, so depth is the only reason to refuse this
                        // document.
                        ServicesTest::useRemoteSource(self.writeDocument(
                            "{\"And_Banner_ID\": " + std::string(100000, '[') + std::string(100000, ']') + "}"));
                    },
                    "Fetch failed for unknown reason", false},
        FailureCase{"nesting_refusal_logged",
                    [](RemoteConfigTest& self) {
                        // These brackets are never closed, yet the expected text speaks of depth:
                        // the limit has to trip before the parser reaches the missing end.
                        ServicesTest::useRemoteSource(self.writeDocument("{\"a\": " + std::string(100000, '[')));
                    },
                    "Remote configuration document refused: document nested deeper than", true},
        FailureCase{"over_one_megabyte",
                    [](RemoteConfigTest& self) {
                        // 2u << 20 is 2,097,152 letters in otherwise well-formed JSON, so size
                        // alone causes the refusal.
                        ServicesTest::useRemoteSource(
                            self.writeDocument("{\"And_Banner_ID\": \"" + std::string(2u << 20, 'b') + "\"}"));
                    },
                    "Remote configuration document refused: document of", true},
        FailureCase{"missing_file",
                    [](RemoteConfigTest& self) { ServicesTest::useRemoteSource((self.dir / "absent.json").string()); },
                    "Fetch failed for unknown reason", false},
        FailureCase{"throttled", [](RemoteConfigTest&) { platform::throttleRemoteConfigFetches(3600); },
                    "Fetch throttled until ", false},
        FailureCase{"pending", [](RemoteConfigTest&) { platform::holdRemoteConfigFetchesPending(true); },
                    "Latest Fetch call still pending.", false}),
    [](const auto& tp) { return std::string(tp.param.name); });

} // namespace
