/*
 * Takes the game from user consent to loaded ads and holds at most one ad of each format. Init
 * starts a chain of asynchronous steps (consent update, consent form, SDK configuration, SDK
 * start), and the last one requests a banner, an interstitial and a rewarded ad. Load, show and
 * destroy share one owned pointer per format, where null means nothing is held. Loads and shows
 * first check the format's switch in ADMOBCONSTANT, so switches and unit ids must be stored before
 * Init. Closing an interstitial or rewarded ad starts the next load; a rewarded one notifies the
 * subscribers before that.
 */
#include "game/services/MyAdManager.h"

#include "engine/engine.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/Analytics.h"

using namespace platform;

namespace {

// Hashed identifiers of the test devices given to the consent SDK's debug settings.
const std::vector<std::string> ConsentTestDeviceHashedIds{
    "0A1B2C3D4E5F60718293A4B5C6D7E8F9",
    "1F2E3D4C5B6A79881726354453627180",
    "9C8B7A6F5E4D3C2B1A0F9E8D7C6B5A49",
};

// Uses the number format of Analytics, so reward amounts in the log read the same as values there.
std::string DoubleText(double value) { return Analytics::ValueText(value); }

// The amount is printed as the SDK delivers it, with no unit conversion, followed by the currency
// code.
std::string PaidText(const char* what, const ads::AdValue& value) {
    return std::string(what) + " paid " + std::to_string(value.value) + " " + value.currencyCode + ".";
}

} // namespace

MyAdManager::MyAdManager() {
    // The event is never empty: it starts with one handler that does nothing.
    onRewardedComplete_.push_back({nextHandlerId_++, [] {}});
}

MyAdManager& MyAdManager::Instance() {
    // The handle turns false once the manager has been destroyed, so a new object is built then
    // instead of dereferencing a dead one.
    if (!instance) {
        engine::Engine& engine = engine::Engine::current();
        engine::SceneObject& object = engine.createObject("MyAdManager");
        instance = engine::Ref<MyAdManager>(object.addComponent<MyAdManager>());
        engine.dontDestroyOnLoad(object);
    }
    return *instance;
}

// Ids count up and are not handed out twice, so an old id cannot remove a newer handler. The
// constructor's placeholder takes 1, so the first outside subscriber gets 2.
MyAdManager::HandlerId MyAdManager::SubscribeOnRewardedComplete(RewardedCompleteHandler handler) {
    const HandlerId id = nextHandlerId_++;
    onRewardedComplete_.push_back({id, std::move(handler)});
    return id;
}

void MyAdManager::UnsubscribeOnRewardedComplete(HandlerId id) {
    std::erase_if(onRewardedComplete_, [id](const Subscription& s) { return s.id == id; });
}

void MyAdManager::RaiseOnRewardedComplete() {
    // A handler may subscribe or unsubscribe while the event runs.
    const auto handlers = onRewardedComplete_;
    // The loop runs over the copy: with handlers 1, 2 and 3, if 2 removes 3 and adds 4, then 3
    // still runs this time and 4 waits for the next raise. Looping over the member itself would
    // break when a push_back or erase invalidates its iterators.
    for (const auto& s : handlers)
        if (s.handler) s.handler();
}

// ---- start-up ----

void MyAdManager::Init() {
    // The flag is set before the first asynchronous step, so a second call does nothing even while
    // the consent step is still pending. RemoteConfig relies on this, as it calls Init after each
    // successful fetch.
    if (IsInit) return;
    IsInit = true;
    consent::ConsentDebugSettings debugSettings;
    debugSettings.debugGeography = consent::DebugGeography::EEA;
    debugSettings.testDeviceHashedIds = ConsentTestDeviceHashedIds;
    consent::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings = debugSettings;
    consent::ConsentInformation::update(request, [me = self()](std::optional<consent::FormError> error) {
        if (me) me->OnConsentInfoUpdated(std::move(error));
    });
}

// An error at this step ends the chain: the SDK is not started and no ad is requested. IsInit
// stays true, so a later Init does not run the chain again.
void MyAdManager::OnConsentInfoUpdated(std::optional<consent::FormError> consentError) {
    if (consentError) {
        engine().log().error(consentError->toString());
        return;
    }
    consent::ConsentForm::loadAndShowConsentFormIfRequired([me = self()](std::optional<consent::FormError> formError) {
        if (!me) return;
        if (formError) {
            me->engine().log().error(formError->toString());
            return;
        }
        // Asked only after the form step has ended, because the player's choice there can change
        // the answer.
        if (!consent::ConsentInformation::canRequestAds()) return;
        ads::RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = ads::TagForChildDirectedTreatment::Unspecified;
        configuration.testDeviceIds = ADMOBCONSTANT::deviceIds;
        // Set before initialize, so that the configuration is already in force when the first ad
        // is requested.
        ads::MobileAds::setRequestConfiguration(configuration);
        ads::MobileAds::initialize([me](const ads::InitializationStatus& status) {
            if (me) me->HandleInitCompleteAction(status);
        });
    });
}

// The first ad requests are made here, once the SDK reports that it has started. The status
// content is not examined, and each load decides by its own switch whether to do anything.
void MyAdManager::HandleInitCompleteAction(const ads::InitializationStatus&) {
    LoadBannerAd();
    LoadAdInterstitial();
    LoadAdReward();
}

// ---- banner ----

void MyAdManager::CreateBannerView() {
    // An existing view is destroyed first, so two banners never occupy the bottom of the screen
    // through this manager. The unit id is read here, which means a changed BANNERID takes effect
    // only when a view is next created.
    if (_bannerView) DestroyBannerAd();
    _bannerView = std::make_shared<ads::BannerView>(ADMOBCONSTANT::BANNERID, ads::AdSize::smartBanner(),
                                                    ads::AdPosition::Bottom);
    // Listeners are attached before any load is started on the view, so the result of the first
    // load is not missed.
    ListenToBannerAdEvents();
    engine().log().info("Banner view created.");
}

void MyAdManager::LoadBannerAd() {
    if (!ADMOBCONSTANT::IsShowBanner) return;
    // Unlike the other two formats, a banner view that already exists is kept and simply given a
    // new request.
    if (!_bannerView) CreateBannerView();
    ads::AdRequest request;
    engine().log().info("Loading banner ad.");
    _bannerView->loadAd(request);
}

void MyAdManager::ShowBannerAd() {
    if (!ADMOBCONSTANT::IsShowBanner || !_bannerView) return;
    engine().log().info("Showing banner view.");
    _bannerView->show();
}

void MyAdManager::HideBannerAd() {
    if (!_bannerView) return;
    engine().log().info("Hiding banner view.");
    _bannerView->hide();
}

void MyAdManager::DestroyBannerAd() {
    if (!_bannerView) return;
    engine().log().info("Destroying banner view.");
    _bannerView->destroy();
    // Null is what the other banner methods test for: after this, show and hide do nothing and the
    // next LoadBannerAd builds a new view.
    _bannerView.reset();
}

void MyAdManager::ListenToBannerAdEvents() {
    ads::BannerView& view = *_bannerView;
    // The view belongs to this manager, so its handlers never outlive it; they
    // still go through the handle in case the manager's object is destroyed.
    auto me = self();
    view.onBannerAdLoaded.addListener([me] {
        // The response is read through the member, so the member is tested as well as the manager;
        // it is null once DestroyBannerAd has run.
        if (me && me->_bannerView)
            me->engine().log().info("Banner view loaded an ad with response : " + me->_bannerView->getResponseInfo());
    });
    view.onBannerAdLoadFailed.addListener([me](const ads::LoadAdError& error) {
        if (me) me->engine().log().error("Banner view failed to load an ad with error : " + error.toString());
    });
    view.onAdPaid.addListener([me](const ads::AdValue& value) {
        if (me) me->engine().log().info(PaidText("Banner view", value));
    });
    view.onAdImpressionRecorded.addListener([me] {
        if (me) me->engine().log().info("Banner view recorded an impression.");
    });
    view.onAdClicked.addListener([me] {
        if (me) me->engine().log().info("Banner view was clicked.");
    });
    view.onAdFullScreenContentOpened.addListener([me] {
        if (me) me->engine().log().info("Banner view full screen content opened.");
    });
    view.onAdFullScreenContentClosed.addListener([me] {
        if (me) me->engine().log().info("Banner view full screen content closed.");
    });
}

// ---- interstitial ----

void MyAdManager::LoadAdInterstitial() {
    // The switch is tested before the old ad is dropped, so a call with interstitials off leaves a
    // held ad untouched.
    if (!ADMOBCONSTANT::IsShowInterstial) return;
    // From here until the answer arrives the slot is empty, and ShowAdInterstitial reports that
    // the ad is not ready. If the load fails, it stays empty until LoadAdInterstitial is called
    // again.
    if (_interstitialAd) DestroyAdInterstitial();
    engine().log().info("Loading interstitial ad.");
    ads::AdRequest request;
    ads::InterstitialAd::load(
        ADMOBCONSTANT::INTERSIALID, request,
        [me = self()](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::LoadAdError> error) {
            if (!me) return;
            engine::Log& log = me->engine().log();
            if (error) {
                log.error("Interstitial ad failed to load an ad with error : " + error->toString());
                return;
            }
            // With neither an ad nor an error there is nothing to store, and the lines below would
            // dereference null.
            if (!ad) {
                log.error("Unexpected error: Interstitial load event fired with null ad and null error.");
                return;
            }
            log.info("Interstitial ad loaded with response : " + ad->getResponseInfo());
            me->_interstitialAd = ad;
            me->RegisterEventHandlers(ad);
        });
}

void MyAdManager::ShowAdInterstitial() {
    if (!ADMOBCONSTANT::IsShowInterstial) return;
    if (!_interstitialAd || !_interstitialAd->canShowAd()) {
        engine().log().error("Interstitial ad is not ready yet.");
        return;
    }
    engine().log().info("Showing interstitial ad.");
    // The ad stays in the slot while it is on screen; the reload in its close or failure handler
    // destroys it.
    _interstitialAd->show();
}

void MyAdManager::DestroyAdInterstitial() {
    if (!_interstitialAd) return;
    engine().log().info("Destroying interstitial ad.");
    _interstitialAd->destroy();
    _interstitialAd.reset();
}

// The listeners capture the manager's handle and not the ad. Capturing the shared pointer in the
// ad's own listeners would form a cycle that keeps the ad alive after the slot is reset.
void MyAdManager::RegisterEventHandlers(const std::shared_ptr<ads::InterstitialAd>& ad) {
    auto me = self();
    ad->onAdPaid.addListener([me](const ads::AdValue& value) {
        if (me) me->engine().log().info(PaidText("Interstitial ad", value));
    });
    ad->onAdImpressionRecorded.addListener([me] {
        if (me) me->engine().log().info("Interstitial ad recorded an impression.");
    });
    ad->onAdClicked.addListener([me] {
        if (me) me->engine().log().info("Interstitial ad was clicked.");
    });
    ad->onAdFullScreenContentOpened.addListener([me] {
        if (me) me->engine().log().info("Interstitial ad full screen content opened.");
    });
    // Closing and failing to open both end the use of this ad, so both request a replacement;
    // LoadAdInterstitial destroys the old one first.
    ad->onAdFullScreenContentClosed.addListener([me] {
        if (!me) return;
        me->engine().log().info("Interstitial ad full screen content closed.");
        me->LoadAdInterstitial();
    });
    ad->onAdFullScreenContentFailed.addListener([me](const ads::AdError& error) {
        if (!me) return;
        me->engine().log().error("Interstitial ad failed to open full screen content with error : " + error.toString());
        me->LoadAdInterstitial();
    });
}

// ---- rewarded ----

void MyAdManager::LoadAdReward() {
    if (!ADMOBCONSTANT::IsShowReward) return;
    // The public pointer becomes null here and is set again only by a successful load, so code
    // that reads it directly must test for null each time.
    if (_rewardedAd) DestroyAdReward();
    engine().log().info("Loading rewarded ad.");
    ads::AdRequest request;
    ads::RewardedAd::load(ADMOBCONSTANT::REWARDID, request,
                          [me = self()](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::LoadAdError> error) {
                              if (!me) return;
                              engine::Log& log = me->engine().log();
                              if (error) {
                                  log.error("Rewarded ad failed to load an ad with error : " + error->toString());
                                  return;
                              }
                              if (!ad) {
                                  log.error("Unexpected error: Rewarded load event fired with null ad and null error.");
                                  return;
                              }
                              log.info("Rewarded ad loaded with response : " + ad->getResponseInfo());
                              me->_rewardedAd = ad;
                              me->RegisterEventHandlers(ad);
                          });
}

void MyAdManager::ShowAdReward() {
    if (!ADMOBCONSTANT::IsShowReward) return;
    if (!_rewardedAd || !_rewardedAd->canShowAd()) {
        engine().log().error("Rewarded ad is not ready yet.");
        return;
    }
    engine().log().info("Showing rewarded ad.");
    // The granted reward is only written to the log. Subscribers are told through the close event,
    // which carries neither the amount nor whether a reward was earned.
    _rewardedAd->show([me = self()](const ads::Reward& reward) {
        if (me)
            me->engine().log().info("Rewarded ad granted a reward: " + DoubleText(reward.amount) + " " + reward.type);
    });
}

void MyAdManager::DestroyAdReward() {
    if (!_rewardedAd) return;
    engine().log().info("Destroying rewarded ad.");
    _rewardedAd->destroy();
    // Releases this manager's share only; a copy of the pointer held elsewhere would still refer
    // to the destroyed ad.
    _rewardedAd.reset();
}

void MyAdManager::RegisterEventHandlers(const std::shared_ptr<ads::RewardedAd>& ad) {
    auto me = self();
    ad->onAdPaid.addListener([me](const ads::AdValue& value) {
        if (me) me->engine().log().info(PaidText("Rewarded ad", value));
    });
    ad->onAdImpressionRecorded.addListener([me] {
        if (me) me->engine().log().info("Rewarded ad recorded an impression.");
    });
    ad->onAdClicked.addListener([me] {
        if (me) me->engine().log().info("Rewarded ad was clicked.");
    });
    ad->onAdFullScreenContentOpened.addListener([me] {
        if (me) me->engine().log().info("Rewarded ad full screen content opened.");
    });
    ad->onAdFullScreenContentClosed.addListener([me] {
        if (!me) return;
        me->engine().log().info("Rewarded ad full screen content closed.");
        // Subscribers run first, while RewardAdsClickSource still holds its value and the closed
        // ad is still in the slot. Clearing the source and loading the next ad come after them.
        me->RaiseOnRewardedComplete();
        // Tested a second time because a subscriber may have destroyed the manager's object, for
        // example by leaving it out of a rebuilt scene.
        if (!me) return;
        me->RewardAdsClickSource = std::string();
        me->LoadAdReward();
    });
    ad->onAdFullScreenContentFailed.addListener([me](const ads::AdError& error) {
        if (me)
            me->engine().log().error("Rewarded ad failed to open full screen content with error : " + error.toString());
    });
}
