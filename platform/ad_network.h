#pragma once
// Private to the platform library: the simulated ad network and consent
// service of one engine. It lives as an engine system, so a new engine (a new
// test case, a new run) starts with a fresh network, and it advances its work
// once per frame, which is how every ads and consent callback reaches the
// main thread inside a frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "platform/ads.h"
#include "platform/consent.h"

namespace platform::detail {
class AdNetwork;
}

namespace platform::ads::detail {

enum class AdKind { Banner, Interstitial, Rewarded };

struct AdCore {
    AdKind kind = AdKind::Banner;
    std::string unitId;
    bool destroyed = false;
    bool loaded = false;
    bool used = false; // full-screen ads show once
    bool onScreen = false;
    bool hidden = false; // banner: hide() was called
    bool rewardGranted = false;
    float countdown = 0; // rewarded: unscaled seconds until the reward
    std::string responseInfo;
    BannerView* banner = nullptr;           // the handle, while it lives
    FullScreenEvents* fullScreen = nullptr; // the handle, while it lives
    std::function<void(const Reward&)> onReward;
    engine::Ref<engine::SceneObject> view; // banner strip or full-screen overlay
    // The network that made the ad, while it lives.
    platform::detail::AdNetwork* network = nullptr;
    std::weak_ptr<int> networkAlive;
    platform::detail::AdNetwork* liveNetwork() const { return networkAlive.expired() ? nullptr : network; }

    bool live() const { return !destroyed; }
};

} // namespace platform::ads::detail

namespace platform::detail {

class AdNetwork : public engine::EngineSystem {
public:
    explicit AdNetwork(engine::Engine& engine);

    // The network of the current engine (created on first use).
    static AdNetwork& current();
    static AdNetwork* currentOrNull();

    void onTweens() override;

    // Runs fn inside the frame `frames` frames from now (at least the next one).
    void after(int frames, std::function<void()> fn);

    std::string mode; // fill | nofill | fail-open
    ads::RequestConfiguration configuration;
    bool initialised = false;

    // ---- ads ----
    void track(const std::shared_ptr<ads::detail::AdCore>& core);
    void loadBanner(const std::shared_ptr<ads::detail::AdCore>& core);
    void refreshBanner(ads::detail::AdCore& core);
    void destroyAd(ads::detail::AdCore& core);
    void showFullScreen(const std::shared_ptr<ads::detail::AdCore>& core);
    // Closes the ad's overlay; events only while the handle is not destroyed.
    void closeFullScreen(std::shared_ptr<ads::detail::AdCore> core);
    bool closeTopFullScreen();
    // A full-screen ad or the consent form is on screen.
    bool fullScreenContentShowing() const { return !screenStack_.empty() || static_cast<bool>(consentForm); }
    bool earnTopRewarded();
    void grantReward(ads::detail::AdCore& core);
    std::string nextResponseInfo(const char* kind);
    // Every ad still referenced, destroyed ones on screen included.
    std::vector<std::shared_ptr<ads::detail::AdCore>> trackedAds() const;

    // ---- consent ----
    std::optional<consent::ConsentDebugSettings> consentSettings; // of the last successful update
    std::optional<std::string> failNextUpdate;
    consent::ErrorCallback pendingForm;
    engine::Ref<engine::SceneObject> consentForm;
    // 1 accepted, 0 declined, none when unanswered.
    std::optional<int> storedAnswer() const;
    void storeAnswer(bool accept);
    bool consentRequired() const;
    void showConsentForm(consent::ErrorCallback onDismissed);
    bool answerConsent(bool accept);

private:
    engine::SceneObject& overlayRoot();

    struct Scheduled {
        int frames;
        std::function<void()> fn;
    };
    engine::Engine& engine_;
    std::vector<Scheduled> scheduled_;
    std::vector<std::weak_ptr<ads::detail::AdCore>> ads_;
    std::vector<std::shared_ptr<ads::detail::AdCore>> screenStack_; // full-screen ads on screen, oldest first
    // Banners with a strip on screen. A banner handle dropped without destroy()
    // loses its strip in the next frame, never during the engine's teardown.
    std::vector<std::shared_ptr<ads::detail::AdCore>> banners_;
    engine::Ref<engine::SceneObject> overlay_;
    int responseCounter_ = 0;

public:
    const std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace platform::detail
