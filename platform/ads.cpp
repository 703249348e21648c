/*
 * Implements the game-facing ad handles as thin fronts over a record shared with the engine's ad
 * network. A handle registers itself in that record so the network can raise events on it, and
 * clears the pointer when it dies, while the record may live on. Full-screen ads are loaded first,
 * handed to the load callback and then shown at most once; banners are created directly and then
 * loaded. Calls that need the network first check that it still exists, so a handle may outlive
 * its engine.
 */
#include "platform/ads.h"

#include "platform/ad_network.h"
#include "platform/control.h"

namespace platform::ads {

using detail::AdCore;
using detail::AdKind;
using platform::detail::AdNetwork;

void MobileAds::setRequestConfiguration(const RequestConfiguration& configuration) {
    AdNetwork::current().configuration = configuration;
}

RequestConfiguration MobileAds::requestConfiguration() { return AdNetwork::current().configuration; }

void MobileAds::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdNetwork& network = AdNetwork::current();
    // Capturing the network by reference works because the queue holding this callback belongs to
    // that same network.
    network.after(1, [&network, onComplete = std::move(onComplete)] {
        network.initialised = true;
        if (onComplete) onComplete(InitializationStatus{});
    });
}

bool MobileAds::isFullScreenContentShowing() {
    // Uses the variant that may return null, so the question can be asked without an engine and is
    // then answered with false.
    const AdNetwork* network = AdNetwork::currentOrNull();
    return network != nullptr && network->fullScreenContentShowing();
}

namespace {

std::shared_ptr<AdCore> makeCore(AdKind kind, std::string unitId) {
    auto core = std::make_shared<AdCore>();
    core->kind = kind;
    core->unitId = std::move(unitId);
    AdNetwork& network = AdNetwork::current();
    core->network = &network;
    // A weak token of the network's lifetime: once the network is gone it expires, and
    // liveNetwork() returns null instead of the stale pointer.
    core->networkAlive = network.alive;
    network.track(core);
    return core;
}

// Loads a full-screen ad of type A after the network's delay.
template <class A>
void loadFullScreen(AdKind kind, const std::string& adUnitId, typename A::LoadCallback callback) {
    AdNetwork& network = AdNetwork::current();
    network.after(platform::adLoadFrames, [&network, kind, adUnitId, callback = std::move(callback)] {
        // The checks run when the delay has passed, so errors also arrive on a later frame. An
        // empty identifier is reported before the no-fill mode is considered, and without a
        // callback no ad is created.
        if (!callback) return;
        if (adUnitId.empty()) {
            callback(nullptr, LoadAdError{1, "Invalid request: the ad unit identifier is empty."});
            return;
        }
        if (network.mode == "nofill") {
            callback(nullptr, LoadAdError{3, "No fill."});
            return;
        }
        auto core = makeCore(kind, adUnitId);
        core->loaded = true;
        core->responseInfo = network.nextResponseInfo(kind == AdKind::Interstitial ? "interstitial" : "rewarded");
        // Constructing the handle links it to the record. The callback must keep the pointer: if
        // the last copy is dropped, the destructor marks the ad destroyed and it can no longer be
        // shown.
        callback(std::make_shared<A>(core), std::nullopt);
    });
}

bool canShow(const AdCore& core) { return core.loaded && !core.destroyed && !core.used; }

void showIfAllowed(const std::shared_ptr<AdCore>& core) {
    AdNetwork* live = core->liveNetwork();
    // A destroyed ad or a vanished network ends the call silently, without a failure event.
    if (core->destroyed || !live) return;
    AdNetwork& network = *live;
    if (!canShow(*core)) {
        std::weak_ptr<AdCore> weak = core;
        // The failure event comes a frame later, like the other events, and is skipped if the
        // handle is gone by then.
        network.after(1, [weak] {
            auto c = weak.lock();
            if (c && !c->destroyed && c->fullScreen)
                c->fullScreen->onAdFullScreenContentFailed.invoke(AdError{2, "The ad has already been shown."});
        });
        return;
    }
    network.showFullScreen(core);
}

} // namespace

// ---- banner ----

BannerView::BannerView(std::string adUnitId, AdSize, AdPosition)
    : core_(makeCore(AdKind::Banner, std::move(adUnitId))) {
    // The record stores this object's address, which stays valid because the view cannot be copied
    // or assigned.
    core_->banner = this;
}

BannerView::~BannerView() {
    // Only marked here: the network removes the strip in its next frame, so a
    // handle that dies with the engine never touches the scene graph.
    core_->banner = nullptr;
    core_->destroyed = true;
}

void BannerView::loadAd(const AdRequest&) {
    if (core_->destroyed) return;
    if (auto* network = core_->liveNetwork()) network->loadBanner(core_);
}

void BannerView::show() {
    if (core_->destroyed) return;
    // The wish is recorded even before a banner has loaded; refreshBanner shows nothing until
    // then, and the finished load applies the flag.
    core_->hidden = false;
    if (auto* network = core_->liveNetwork()) network->refreshBanner(*core_);
}

void BannerView::hide() {
    if (core_->destroyed) return;
    core_->hidden = true;
    if (auto* network = core_->liveNetwork()) network->refreshBanner(*core_);
}

void BannerView::destroy() {
    // A living network removes the strip at once. Without one there is no strip to remove, so
    // marking the record is enough.
    if (auto* network = core_->liveNetwork()) network->destroyAd(*core_);
    else core_->destroyed = true;
}

std::string BannerView::getResponseInfo() const { return core_->responseInfo; }

// ---- interstitial ----

void InterstitialAd::load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    loadFullScreen<InterstitialAd>(AdKind::Interstitial, adUnitId, std::move(callback));
}

InterstitialAd::InterstitialAd(std::shared_ptr<AdCore> core) : core_(std::move(core)) { core_->fullScreen = this; }

InterstitialAd::~InterstitialAd() {
    // The record can outlive the handle while the ad is on screen, so the pointer must be cleared
    // or a later tap or close would reach a dead object.
    core_->fullScreen = nullptr;
    core_->destroyed = true;
}

bool InterstitialAd::canShowAd() const { return canShow(*core_); }
void InterstitialAd::show() { showIfAllowed(core_); }
// Only the flag is set: an overlay on screen stays until it is closed, but raises no more events.
void InterstitialAd::destroy() { core_->destroyed = true; }
std::string InterstitialAd::getResponseInfo() const { return core_->responseInfo; }

// ---- rewarded ----

void RewardedAd::load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    loadFullScreen<RewardedAd>(AdKind::Rewarded, adUnitId, std::move(callback));
}

RewardedAd::RewardedAd(std::shared_ptr<AdCore> core) : core_(std::move(core)) { core_->fullScreen = this; }

RewardedAd::~RewardedAd() {
    // As with interstitials, the overlay may remain after this. The destroyed flag then also keeps
    // a finished countdown from calling the reward callback.
    core_->fullScreen = nullptr;
    core_->destroyed = true;
}

bool RewardedAd::canShowAd() const { return canShow(*core_); }

void RewardedAd::show(std::function<void(const Reward&)> onReward) {
    // The callback is stored only if the ad can be shown, so a second show() during the countdown
    // leaves the first call's pending reward in place and leads to the failure event.
    if (canShow(*core_)) core_->onReward = std::move(onReward);
    showIfAllowed(core_);
}

void RewardedAd::destroy() { core_->destroyed = true; }
std::string RewardedAd::getResponseInfo() const { return core_->responseInfo; }

} // namespace platform::ads
