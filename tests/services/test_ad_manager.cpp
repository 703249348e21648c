// The advertisement manager against the simulated ads and consent SDKs.
#include <functional>

#include "services_fixture.h"

namespace {

using services_test::ServicesTest;

// One kind of advertisement with the switch that turns it off and the calls that ask for it. The
// text part leaves out the first letter so that it matches both spellings: "anner" is found in
// "Banner view created." and in "Loading banner ad."
struct SwitchCase {
    const char* name;
    bool* flag;
    std::function<void(MyAdManager&)> calls;
    const char* textPart; // no log entry may mention this kind
};
// Names the case in test lists and failure messages.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with the parameter, so each kind runs against a fresh engine.
class AdSwitchOff : public ServicesTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AdSwitchOff, NoCallAndNoLogEntryForThatKind) {
    const SwitchCase& c = GetParam();
    *c.flag = false;
    // The switch is already off when the manager starts, so the loads made at start-up are covered
    // as well as the explicit calls that follow.
    MyAdManager& manager = startAds();
    c.calls(manager);
    settle();
    // Looks at all log levels: even an error saying that the ad is not ready would mean the call
    // got past the switch.
    EXPECT_FALSE(anyLogContains(c.textPart)) << c.name;
    EXPECT_TRUE(errors().empty() || !anyLogContains(c.textPart));
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, AdSwitchOff,
                         ::testing::Values(SwitchCase{"banner", &ADMOBCONSTANT::IsShowBanner,
                                                      [](MyAdManager& m) {
                                                          m.LoadBannerAd();
                                                          m.ShowBannerAd();
                                                      },
                                                      "anner"},
                                           SwitchCase{"interstitial", &ADMOBCONSTANT::IsShowInterstial,
                                                      [](MyAdManager& m) {
                                                          m.LoadAdInterstitial();
                                                          m.ShowAdInterstitial();
                                                      },
                                                      "nterstitial"},
                                           SwitchCase{"rewarded", &ADMOBCONSTANT::IsShowReward,
                                                      [](MyAdManager& m) {
                                                          m.LoadAdReward();
                                                          m.ShowAdReward();
                                                      },
                                                      "ewarded"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ServicesTest, StartUpLoadsOneOfEachKind) {
    startAds();
    const auto status = platform::adsStatus();
    EXPECT_TRUE(status.initialised);
    EXPECT_EQ(status.consent, "obtained");
    // The banner goes on screen as soon as it has loaded, while the two full-screen kinds wait in
    // the loaded state until they are asked to show.
    EXPECT_EQ(status.banner, "shown");
    EXPECT_EQ(status.interstitial, "loaded");
    EXPECT_EQ(status.rewarded, "loaded");
    const auto log = infos();
    for (const char* text :
         {"Banner view created.", "Loading banner ad.", "Loading interstitial ad.", "Loading rewarded ad.",
          "Banner view recorded an impression.", "Banner view paid 1200 USD."})
        EXPECT_TRUE(has(log, text)) << text;
    // These entries end with the text of the response, so just their fixed beginning is compared.
    for (const char* prefix : {"Banner view loaded an ad with response : {", "Interstitial ad loaded with response : {",
                               "Rewarded ad loaded with response : {"})
        EXPECT_TRUE(hasPrefix(log, prefix)) << prefix;
    EXPECT_TRUE(errors().empty());
}

// One way for the start-up to end without permission to load ads. The action gets the fixture,
// because it has to run the start-up itself.
struct ConsentStop {
    const char* name;
    std::function<void(services_test::ServicesTest&)> act;
    const char* error; // expected error entry, or null
};
// Names the case in test lists and failure messages.
void PrintTo(const ConsentStop& c, std::ostream* os) { *os << c.name; }

class ConsentStopIsFinal : public ServicesTest, public ::testing::WithParamInterface<ConsentStop> {};

TEST_P(ConsentStopIsFinal, NothingIsInitialisedOrLoaded) {
    GetParam().act(*this);
    // A second Init does nothing, even after a stop.
    MyAdManager::Instance().Init();
    // A late yes must not revive a start-up that has already stopped.
    platform::adsAnswerConsent(true);
    settle();
    // Asking for an ad that was never loaded must end in an error entry, checked at the end of the
    // test.
    MyAdManager::Instance().ShowAdInterstitial();
    EXPECT_FALSE(platform::adsStatus().initialised);
    EXPECT_FALSE(anyLogContains("Loading"));
    // Declining is not an error and carries a null text. The guard also keeps that null from being
    // turned into a std::string, which is undefined.
    if (GetParam().error) {
        EXPECT_TRUE(has(errors(), GetParam().error));
    }
    EXPECT_TRUE(has(errors(), "Interstitial ad is not ready yet."));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, ConsentStopIsFinal,
    ::testing::Values(ConsentStop{"declined", [](ServicesTest& self) { self.startAds(false); }, nullptr},
                      ConsentStop{"update_error",
                                  [](ServicesTest& self) {
                                      // Armed before startAds, since the update that has to fail
                                      // is made during that start-up.
                                      platform::failNextConsentUpdate("Consent service unreachable.");
                                      self.startAds(true);
                                  },
                                  "Consent service unreachable."}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ServicesTest, StoredConsentSkipsTheForm) {
    startAds(true);
    // The fallback of -1 tells a missing entry apart from a stored answer, so the check fails if
    // nothing was written.
    EXPECT_EQ(engine.prefs().getInt(platform::consent::consentPrefKey, -1), 1);
}

TEST_F(ServicesTest, InterstitialEventsAndReloadAfterClose) {
    MyAdManager& manager = startAds();
    manager.ShowAdInterstitial();
    run.frames(2);
    EXPECT_EQ(platform::adsStatus().interstitial, "showing");
    // An assertion, because the rest of the test makes sense only if an ad really was on screen to
    // be closed.
    ASSERT_TRUE(platform::adsClose());
    settle();
    const auto log = infos();
    for (const char* text : {"Showing interstitial ad.", "Interstitial ad full screen content opened.",
                             "Interstitial ad recorded an impression.", "Interstitial ad paid 25000 USD.",
                             "Interstitial ad full screen content closed.", "Destroying interstitial ad."})
        EXPECT_TRUE(has(log, text)) << text;
    // One load comes from the start-up and one from the manager itself after the close; the test
    // never asks for a load.
    EXPECT_EQ(count(log, "Loading interstitial ad."), 2);
    EXPECT_EQ(platform::adsStatus().interstitial, "loaded");
}

TEST_F(ServicesTest, FailedOpenReloadsInterstitialButNotRewarded) {
    MyAdManager& manager = startAds();
    // Set after the start-up, so both ads load normally and it is the opening that fails.
    platform::adsSetFill("fail-open");
    manager.ShowAdInterstitial();
    manager.ShowAdReward();
    settle();
    EXPECT_TRUE(hasPrefix(errors(), "Interstitial ad failed to open full screen content with error : "));
    EXPECT_TRUE(hasPrefix(errors(), "Rewarded ad failed to open full screen content with error : "));
    EXPECT_EQ(count(infos(), "Loading interstitial ad."), 2);
    // Still the single load from the start-up: unlike the interstitial, a rewarded ad that fails
    // to open is not replaced.
    EXPECT_EQ(count(infos(), "Loading rewarded ad."), 1);
    // The failed rewarded ad is still held and asked again.
    ASSERT_TRUE(manager._rewardedAd);
    // Holding the ad object is not enough to show it; the second request must end in the not-ready
    // entry.
    manager.ShowAdReward();
    EXPECT_TRUE(has(errors(), "Rewarded ad is not ready yet."));
}

TEST_F(ServicesTest, RewardedCloseRaisesCompleteWhetherEarnedOrNot) {
    MyAdManager& manager = startAds();
    int completes = 0;
    const auto id = manager.SubscribeOnRewardedComplete([&] { ++completes; });
    // The early close has to come first. The reward check searches the whole log, so a grant
    // logged in an earlier round would still be found in the round that expects none.
    for (bool earn : {false, true}) {
        SCOPED_TRACE(earn ? "earned" : "closed early");
        // Set anew in each round, so that the check after the close sees it being cleared.
        manager.RewardAdsClickSource = "test";
        const int before = completes;
        manager.ShowAdReward();
        run.frames(2);
        EXPECT_EQ(platform::adsStatus().rewarded, "showing");
        if (earn) {
            EXPECT_TRUE(platform::adsEarn());
        }
        ASSERT_TRUE(platform::adsClose());
        // Checked before another frame runs: closing the ad raises the event at once.
        EXPECT_EQ(completes, before + 1);
        EXPECT_EQ(manager.RewardAdsClickSource, std::string());
        EXPECT_EQ(has(infos(), "Rewarded ad granted a reward: 10 coins"), earn);
        // Gives the reload that follows a close time to finish; without it the next round would
        // have no ad to show.
        settle();
        EXPECT_EQ(platform::adsStatus().rewarded, "loaded");
    }
    manager.UnsubscribeOnRewardedComplete(id);
    // A further show and close after unsubscribing must leave the count at the 2 reached in the
    // loop.
    manager.ShowAdReward();
    run.frames(2);
    platform::adsClose();
    EXPECT_EQ(completes, 2);
}

TEST_F(ServicesTest, NoFillWritesLoadErrors) {
    // Set before the start-up, so the very first loads are the ones that fail.
    platform::adsSetFill("nofill");
    MyAdManager& manager = startAds();
    manager.ShowAdInterstitial();
    manager.ShowAdReward();
    // The first three errors come from the loads, the last two from the show calls, which find
    // nothing to show.
    for (const char* text : {"Banner view failed to load an ad with error : No fill.",
                             "Interstitial ad failed to load an ad with error : No fill.",
                             "Rewarded ad failed to load an ad with error : No fill.",
                             "Interstitial ad is not ready yet.", "Rewarded ad is not ready yet."})
        EXPECT_TRUE(has(errors(), text)) << text;
    EXPECT_EQ(platform::adsStatus().banner, "hidden");
}

TEST_F(ServicesTest, DestroyingAnAdOnScreenKeepsItUntilClosedAndSilencesIt) {
    MyAdManager& manager = startAds();
    manager.ShowAdInterstitial();
    manager.LoadAdInterstitial(); // as the title screen does right after showing
    run.frames(2);
    // Loading again makes the manager let go of the ad it holds, yet the one on screen stays until
    // the player closes it.
    EXPECT_EQ(platform::adsStatus().interstitial, "showing");
    ASSERT_TRUE(platform::adsClose());
    settle();
    // The closed ad no longer belongs to the manager, so its events must not reach the log.
    EXPECT_FALSE(has(infos(), "Interstitial ad full screen content closed."));
    EXPECT_EQ(platform::adsStatus().interstitial, "loaded");

    // The manager's own object goes while a rewarded ad is on screen.
    manager.ShowAdReward();
    run.frames(2);
    engine.destroy(manager.gameObject());
    // The frame lets the destruction take effect before the ad is closed.
    run.frames(1);
    // Taken after that frame, so entries written by the destruction itself do not count, only
    // those that follow the close.
    const auto before = engine.log().nextIndex();
    EXPECT_TRUE(platform::adsClose());
    run.frames(5);
    EXPECT_TRUE(engine.log().since(before).empty());
}

TEST_F(ServicesTest, InstanceIsRecreatedAfterItsObjectIsDestroyed) {
    MyAdManager& first = MyAdManager::Instance();
    first.Init();
    EXPECT_EQ(&MyAdManager::Instance(), &first);
    EXPECT_TRUE(first.gameObject().survivesSceneLoads());
    // Copied while the object is alive, because the reference must not be used after the
    // destruction. Identifiers are compared and not addresses, since a new object may be placed in
    // the same memory.
    const auto firstId = first.instanceId();
    engine.destroy(first.gameObject());
    run.frame();
    MyAdManager& second = MyAdManager::Instance();
    EXPECT_NE(second.instanceId(), firstId);
    // The new manager starts uninitialised, so callers have to run Init again.
    EXPECT_FALSE(second.IsInit);
    EXPECT_EQ(second.gameObject().name(), "MyAdManager");
}

} // namespace
