#pragma once
// Simulated mobile ads SDK. Banner views, interstitial and rewarded ads come
// from a simulated network (fill, no fill, or ads that fail to open; see
// control.h) and answer a load after a few game frames. Every
// callback and event is delivered on the main thread, inside a frame. A
// banner is drawn as a strip at the bottom of the screen; full-screen ads are
// overlays above everything with a close control, and a rewarded ad grants
// its reward after a countdown (closing it early still closes it).
//
// Destroying an ad never crashes: an ad on screen stays until it is closed,
// and a destroyed ad raises no further events or callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/event.h"

namespace platform::ads {

struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    // The error's text as the SDK reports it.
    std::string toString() const { return message; }
};
using LoadAdError = AdError;

struct AdValue {
    std::int64_t value = 0; // micros of the currency unit
    std::string currencyCode;
};

struct Reward {
    double amount = 0;
    std::string type;
};

struct InitializationStatus {
    bool ready = true;
};

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct AdSize {
    int width = 0;  // 0: the full screen width
    int height = 0; // 0: chosen from the screen height
    static AdSize smartBanner() { return {}; }
};

class MobileAds {
public:
    static void setRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration requestConfiguration();
    // The callback arrives on a later frame.
    static void initialize(std::function<void(const InitializationStatus&)> onComplete);
    // Whether a full-screen ad or the consent form covers the game right now.
    // While one does, the device's back key belongs to it: the game leaves
    // the key alone and the overlay is closed by its own controls.
    static bool isFullScreenContentShowing();
};

namespace detail {
struct AdCore; // shared between a handle and the simulated network
}

// Events every ad kind raises.
struct FullScreenEvents {
    engine::Event<const AdValue&> onAdPaid;
    engine::Event<> onAdImpressionRecorded;
    engine::Event<> onAdClicked;
    engine::Event<> onAdFullScreenContentOpened;
    engine::Event<> onAdFullScreenContentClosed;
    engine::Event<const AdError&> onAdFullScreenContentFailed;
};

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // A loaded banner is shown unless hide() was called.
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    // Empty before a banner has loaded.
    std::string getResponseInfo() const;

    engine::Event<> onBannerAdLoaded;
    engine::Event<const LoadAdError&> onBannerAdLoadFailed;
    engine::Event<const AdValue&> onAdPaid;
    engine::Event<> onAdImpressionRecorded;
    engine::Event<> onAdClicked;
    engine::Event<> onAdFullScreenContentOpened;
    engine::Event<> onAdFullScreenContentClosed;

    const std::shared_ptr<detail::AdCore>& core() const { return core_; }

private:
    std::shared_ptr<detail::AdCore> core_;
};

class InterstitialAd : public FullScreenEvents {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
    // The callback arrives after a few frames with the ad or an error.
    static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    explicit InterstitialAd(std::shared_ptr<detail::AdCore> core);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Loaded, not destroyed, not yet shown.
    bool canShowAd() const;
    void show();
    void destroy();
    std::string getResponseInfo() const;

    const std::shared_ptr<detail::AdCore>& core() const { return core_; }

private:
    std::shared_ptr<detail::AdCore> core_;
};

class RewardedAd : public FullScreenEvents {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;
    static void load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    explicit RewardedAd(std::shared_ptr<detail::AdCore> core);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    bool canShowAd() const;
    // onReward runs when the countdown ends (or on adsEarn()), at most once.
    void show(std::function<void(const Reward&)> onReward);
    void destroy();
    std::string getResponseInfo() const;

    const std::shared_ptr<detail::AdCore>& core() const { return core_; }

private:
    std::shared_ptr<detail::AdCore> core_;
};

} // namespace platform::ads
