#pragma once
// The single component through which the game shows paid advertisements: a
// banner at the bottom of the screen, interstitials between screens and
// rewarded ads. It lives on its own scene object "MyAdManager", created on
// first use and kept across scene loads, and requests nothing until Init has
// run. Every outcome goes to the engine's log with fixed texts; nothing is
// shown to the player and nothing is thrown to callers. The ads SDK delivers
// all callbacks and events on the main thread, so handlers touch game state
// directly.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "platform/ads.h"
#include "platform/consent.h"

class MyAdManager : public engine::Component {
    ENGINE_COMPONENT(MyAdManager)
public:
    using RewardedCompleteHandler = std::function<void()>;
    using HandlerId = std::size_t;

    MyAdManager();

    // Where the current rewarded ad was asked for; set to the empty text each
    // time a rewarded ad closes. Nothing else reads it.
    std::optional<std::string> RewardAdsClickSource;
    // Init has run (also when it stopped at the consent step).
    bool IsInit = false;

    // The rewarded ad ready to show, or null. The match asks it directly
    // whether it can be shown: `_rewardedAd && _rewardedAd->canShowAd()`.
    std::shared_ptr<platform::ads::RewardedAd> _rewardedAd;

    // The live manager; creates the scene object "MyAdManager" with a fresh
    // manager when there is none or the previous one was destroyed.
    static MyAdManager& Instance();

    // Raised on every close of a rewarded ad, earned or not. Handlers run in
    // order of subscription; the event starts with one handler that does
    // nothing. Unsubscribing an unknown id does nothing.
    HandlerId SubscribeOnRewardedComplete(RewardedCompleteHandler handler);
    void UnsubscribeOnRewardedComplete(HandlerId id);

    void Init();
    void CreateBannerView();
    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void LoadAdInterstitial();
    void ShowAdInterstitial();
    void DestroyAdInterstitial();
    void LoadAdReward();
    void ShowAdReward();
    void DestroyAdReward();

    // What the manager holds, for tests and the driver.
    bool hasBannerView() const { return static_cast<bool>(_bannerView); }
    bool hasInterstitial() const { return static_cast<bool>(_interstitialAd); }

protected:
    bool wantsUpdate() const override { return false; }

private:
    void OnConsentInfoUpdated(std::optional<platform::consent::FormError> consentError);
    void HandleInitCompleteAction(const platform::ads::InitializationStatus& status);
    void ListenToBannerAdEvents();
    void RegisterEventHandlers(const std::shared_ptr<platform::ads::InterstitialAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<platform::ads::RewardedAd>& ad);
    void RaiseOnRewardedComplete();

    // Ads SDK callbacks reach the manager through this handle, so a callback
    // that arrives after the manager's object was destroyed does nothing.
    engine::Ref<MyAdManager> self() { return engine::Ref<MyAdManager>(this); }

    static inline engine::Ref<MyAdManager> instance;

    std::shared_ptr<platform::ads::BannerView> _bannerView;
    std::shared_ptr<platform::ads::InterstitialAd> _interstitialAd;

    struct Subscription {
        HandlerId id;
        RewardedCompleteHandler handler;
    };
    std::vector<Subscription> onRewardedComplete_;
    HandlerId nextHandlerId_ = 1;
};
