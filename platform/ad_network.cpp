/*
 * Runs a simulated ad network and consent service whose timed work is driven by one per-frame
 * pass. Ad handles pass their shared ad record in; loads and events are queued with a frame delay,
 * and the per-frame pass runs what is due, removes strips of dropped banners and counts rewarded
 * ads down. Queued work and click listeners hold ads weakly, while the list of full-screen ads and
 * the list of banner strips hold them strongly, so an overlay can outlive its handle. State is
 * updated before a caller's callback runs, because that callback may show, close or destroy ads
 * itself.
 */
#include "platform/ad_network.h"

#include <algorithm>
#include <string>

#include "engine/prefs.h"
#include "engine/ui/ui.h"
#include "platform/control.h"

namespace platform::detail {

using namespace engine;
using ads::detail::AdCore;
using ads::detail::AdKind;

namespace {

// Above every canvas a scene builds.
constexpr int overlaySortingOrder = 30000;

SceneObject& stretched(Engine& engine, std::string name, SceneObject& parent) {
    SceneObject& o = engine.createObject(std::move(name), &parent);
    o.addComponent<RectTransform>().setAnchorsStretch();
    return o;
}

// Both anchors share one point, so the size delta is the object's real size and the offset is
// measured from that point. The close control uses anchor (1, 1) with offset (-60, -60), which
// puts it 60 units in from the top right corner.
SceneObject& placed(Engine& engine, std::string name, SceneObject& parent, Vec2 anchorPoint, Vec2 offset, Vec2 size) {
    SceneObject& o = engine.createObject(std::move(name), &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorPoint;
    rt.anchorMax = anchorPoint;
    rt.sizeDelta = size;
    rt.setAnchoredPosition(offset);
    return o;
}

Text& label(SceneObject& o, std::string text, int size) {
    auto& t = o.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = Alignment::MiddleCenter;
    // Labels lie on top of buttons and the full-screen panel; without this they would take the
    // touches meant for what is beneath them.
    t.raycastTarget = false;
    return t;
}

Button& button(Engine& engine, std::string name, SceneObject& parent, Vec2 anchorPoint, Vec2 offset, Vec2 size,
               std::string caption, Color colour) {
    SceneObject& o = placed(engine, std::move(name), parent, anchorPoint, offset, size);
    auto& image = o.addComponent<Image>();
    image.color = colour;
    auto& b = o.addComponent<Button>();
    SceneObject& text = stretched(engine, "Label", o);
    label(text, std::move(caption), 28).color = Color::black();
    return b;
}

const char* kindName(AdKind kind) {
    switch (kind) {
    case AdKind::Banner: return "Banner";
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Rewarded: return "Rewarded";
    }
    // Reached only by a value outside the enumeration.
    return "Ad";
}

} // namespace

// The mode is copied from the options once, when the engine's network is created; later behaviour
// follows this member.
AdNetwork::AdNetwork(Engine& engine) : mode(platform::options().adsMode), engine_(engine) {}

AdNetwork& AdNetwork::current() { return Engine::current().system<AdNetwork>(); }

// Null means that there is no engine. With an engine present, the network is created if it does
// not exist yet.
AdNetwork* AdNetwork::currentOrNull() {
    Engine* engine = Engine::currentOrNull();
    return engine ? &engine->system<AdNetwork>() : nullptr;
}

void AdNetwork::after(int frames, std::function<void()> fn) {
    // Zero or negative delays become 1, so the work never runs inside the call that schedules it.
    scheduled_.push_back({std::max(frames, 1), std::move(fn)});
}

void AdNetwork::onTweens() {
    // Work scheduled while running waits for a later frame.
    std::vector<std::function<void()>> due;
    // Due entries are moved out before any of them runs, because a callback may call after() and
    // grow the vector being walked. An entry with 1 frame left reaches 0 and runs in this pass;
    // one with 3 runs in the third.
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (--it->frames <= 0) {
            due.push_back(std::move(it->fn));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : due) fn();

    // The loop walks a copy because destroyAd erases from banners_. The copy also keeps the ad
    // alive while it is being taken down, when the list held the last reference.
    for (auto& core : std::vector(banners_))
        if (core->destroyed) destroyAd(*core);

    // Rewarded countdowns run on the unscaled clock: the game pauses its own
    // time while it offers a rewarded ad.
    const float dt = engine_.time().unscaledDeltaTime();
    // A copy again: granting a reward calls game code, which may close this ad or show another one
    // and so change the stack.
    for (auto& core : std::vector(screenStack_)) {
        if (core->kind != AdKind::Rewarded || core->rewardGranted) continue;
        core->countdown -= dt;
        // Adding 0.999 before truncating rounds up, so 2.3 seconds left reads as 3 and the text
        // does not show 0 while a noticeable part of a second remains.
        if (SceneObject* view = core->view.get())
            if (SceneObject* c = view->find("AdCountdown"))
                if (auto* t = c->getComponent<Text>())
                    t->text = core->countdown > 0
                                  ? "Reward in " + std::to_string(static_cast<int>(core->countdown + 0.999f)) + " s"
                                  : "Reward granted";
        if (core->countdown <= 0) grantReward(*core);
    }
}

// Built on first need and kept across scene loads, so that ads and the consent form share one
// canvas that a scene change does not take away.
SceneObject& AdNetwork::overlayRoot() {
    if (SceneObject* root = overlay_.get()) return *root;
    engine_.system<CanvasSystem>();
    SceneObject& root = engine_.createObject("AdsOverlay");
    root.addComponent<RectTransform>();
    root.addComponent<Canvas>().sortingOrder = overlaySortingOrder;
    engine_.dontDestroyOnLoad(root);
    overlay_ = Ref<SceneObject>(root);
    return root;
}

void AdNetwork::track(const std::shared_ptr<AdCore>& core) {
    // Only weak references are kept, so tracking does not prolong an ad's life. Expired entries
    // are dropped here, whenever a new ad is added.
    std::erase_if(ads_, [](const std::weak_ptr<AdCore>& w) { return w.expired(); });
    ads_.push_back(core);
}

std::vector<std::shared_ptr<AdCore>> AdNetwork::trackedAds() const {
    std::vector<std::shared_ptr<AdCore>> out;
    for (auto& w : ads_)
        if (auto c = w.lock()) out.push_back(c);
    // An ad on screen is normally in the weak list already; the search keeps it from being
    // reported twice.
    for (auto& c : screenStack_)
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

std::string AdNetwork::nextResponseInfo(const char* kind) {
    // One counter serves all kinds: a banner followed by an interstitial gives sim-banner-1 and
    // then sim-interstitial-2.
    return std::string("{ResponseId: sim-") + kind + "-" + std::to_string(++responseCounter_) +
           ", Adapter: SimulatedNetwork}";
}

void AdNetwork::loadBanner(const std::shared_ptr<AdCore>& core) {
    // The ad may be dropped or destroyed during the delay; the weak reference lets the load end
    // silently in that case.
    std::weak_ptr<AdCore> weak = core;
    after(platform::adLoadFrames, [this, weak] {
        auto c = weak.lock();
        if (!c || c->destroyed) return;
        if (mode == "nofill") {
            if (c->banner) c->banner->onBannerAdLoadFailed.invoke(ads::LoadAdError{3, "No fill."});
            return;
        }
        c->loaded = true;
        c->responseInfo = nextResponseInfo("banner");
        // Visibility is settled before the loaded event, so a listener already finds the strip on
        // screen unless the banner is hidden.
        refreshBanner(*c);
        if (c->banner) c->banner->onBannerAdLoaded.invoke();
        // A banner hidden at this moment records no impression and no payment. The handle is
        // tested again after each event, since a listener may have deleted it. The value is in
        // micros, so 1200 is 0.0012 USD.
        if (c->banner && c->onScreen) {
            c->banner->onAdImpressionRecorded.invoke();
            if (c->banner) c->banner->onAdPaid.invoke(ads::AdValue{1200, "USD"});
        }
    });
}

void AdNetwork::refreshBanner(AdCore& core) {
    // Visibility is always derived from the three flags, so show(), hide() and a finished load can
    // come in any order. Hiding only deactivates the strip, which is reused when the banner is
    // shown again.
    core.onScreen = core.loaded && !core.hidden && !core.destroyed;
    if (!core.onScreen) {
        if (SceneObject* view = core.view.get()) view->setActive(false);
        return;
    }
    if (!core.view) {
        SceneObject& root = overlayRoot();
        SceneObject& strip = engine_.createObject("AdBanner", &root);
        auto& rt = strip.addComponent<RectTransform>();
        // The anchors span the parent's bottom edge, so a width delta of 0 means full width, and
        // the bottom pivot makes the strip grow upwards. The height is 8% of the screen but at
        // least 50: a height of 1000 gives 80, and 500 would give 40 and is raised to 50.
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 0};
        rt.pivot = {0.5f, 0};
        rt.sizeDelta = {0, std::max(50.0f, engine_.screenSize().y * 0.08f)};
        rt.setAnchoredPosition({0, 0});
        auto& image = strip.addComponent<Image>();
        image.color = Color{0.93f, 0.93f, 0.85f, 1};
        SceneObject& text = stretched(engine_, "AdBannerLabel", strip);
        label(text, "Advertisement (simulated banner)", 24).color = Color::black();
        core.view = Ref<SceneObject>(strip);
        // Only a plain reference arrives here, so the shared owner is looked up among the tracked
        // ads. banners_ then keeps the record alive after its handle is gone, until the per-frame
        // pass has removed the strip.
        for (auto& w : ads_)
            if (auto c = w.lock(); c.get() == &core) banners_.push_back(c);
    }
    core.view->setActive(true);
}

void AdNetwork::destroyAd(AdCore& core) {
    core.destroyed = true;
    if (core.kind == AdKind::Banner) {
        core.onScreen = false;
        if (SceneObject* view = core.view.get()) engine_.destroy(*view);
        core.view.reset();
        // This may release the list's reference, so the caller must hold one of its own while the
        // ad is passed in.
        std::erase_if(banners_, [&core](const std::shared_ptr<AdCore>& c) { return c.get() == &core; });
    }
    // A full-screen ad on screen stays until it is closed.
}

void AdNetwork::showFullScreen(const std::shared_ptr<AdCore>& core) {
    // Set before the mode is examined, so an ad that fails to open is used up as well and cannot
    // be shown again.
    core->used = true;
    std::weak_ptr<AdCore> weak = core;
    if (mode == "fail-open") {
        after(1, [weak] {
            auto c = weak.lock();
            if (c && !c->destroyed && c->fullScreen)
                c->fullScreen->onAdFullScreenContentFailed.invoke(
                    ads::AdError{1, "The ad failed to open (simulated)."});
        });
        return;
    }
    core->onScreen = true;
    core->countdown = platform::rewardCountdownSeconds;
    // From here the stack owns the ad, which keeps the overlay working even if the game drops its
    // handle.
    screenStack_.push_back(core);

    SceneObject& panel = stretched(engine_, std::string("AdFullScreen"), overlayRoot());
    panel.addComponent<Image>().color = Color{0.05f, 0.05f, 0.1f, 0.96f};
    // The whole panel is the clickable ad body. The close control is added later as its child and
    // has a listener of its own.
    auto& body = panel.addComponent<Button>();
    body.onClick.addListener([weak] {
        auto c = weak.lock();
        if (c && !c->destroyed && c->fullScreen) c->fullScreen->onAdClicked.invoke();
    });
    SceneObject& title = placed(engine_, "AdTitle", panel, {0.5f, 0.5f}, {0, 80}, {600, 80});
    label(title, std::string(kindName(core->kind)) + " advertisement (simulated)", 32);
    if (core->kind == AdKind::Rewarded) {
        SceneObject& countdown = placed(engine_, "AdCountdown", panel, {0.5f, 0.5f}, {0, -20}, {600, 60});
        label(countdown, "Reward in " + std::to_string(static_cast<int>(platform::rewardCountdownSeconds)) + " s", 28);
    }
    auto& close = button(engine_, "AdClose", panel, {1, 1}, {-60, -60}, {80, 80}, "X", Color::white());
    close.onClick.addListener([this, weak] {
        if (auto c = weak.lock()) closeFullScreen(c);
    });
    core->view = Ref<SceneObject>(panel);

    // The opening events wait a frame, so show() returns before they arrive. An ad closed by then
    // raises none of them, and the destroyed flag is checked again between events because a
    // listener may destroy the ad. A payment of 25000 micros is 0.025 USD.
    after(1, [weak] {
        auto c = weak.lock();
        if (!c || c->destroyed || !c->onScreen) return;
        if (c->fullScreen) c->fullScreen->onAdFullScreenContentOpened.invoke();
        if (!c->destroyed && c->fullScreen) c->fullScreen->onAdImpressionRecorded.invoke();
        if (!c->destroyed && c->fullScreen) c->fullScreen->onAdPaid.invoke(ads::AdValue{25000, "USD"});
    });
}

void AdNetwork::closeFullScreen(std::shared_ptr<AdCore> core) {
    // Held by value: the entry it may come from is erased below.
    auto it = std::find(screenStack_.begin(), screenStack_.end(), core);
    // An ad that is not on the stack is already closed or was never opened, so a repeated close
    // does nothing.
    if (it == screenStack_.end()) return;
    screenStack_.erase(it);
    core->onScreen = false;
    if (SceneObject* view = core->view.get()) engine_.destroy(*view);
    core->view.reset();
    // Closing before the countdown ends forfeits the reward. The closed event comes last, when the
    // stack and view are already cleared, so its listener can show the next ad.
    core->onReward = nullptr;
    if (!core->destroyed && core->fullScreen) core->fullScreen->onAdFullScreenContentClosed.invoke();
}

// Takes the newest ad. The consent form is not on this stack, so it is neither closed nor counted
// here.
bool AdNetwork::closeTopFullScreen() {
    if (screenStack_.empty()) return false;
    closeFullScreen(std::shared_ptr<AdCore>(screenStack_.back()));
    return true;
}

void AdNetwork::grantReward(AdCore& core) {
    if (core.rewardGranted) return;
    // The flag is set and the callback moved out before it runs, so a callback that leads back
    // here cannot be paid twice. A destroyed ad is marked as granted without calling the game.
    core.rewardGranted = true;
    auto onReward = std::move(core.onReward);
    core.onReward = nullptr;
    if (!core.destroyed && onReward) onReward(ads::Reward{10, "coins"});
}

// Searches from the newest ad down, passing over interstitials and rewards already granted. It
// returns right after granting, since the callback may change the stack and invalidate the
// iterator.
bool AdNetwork::earnTopRewarded() {
    for (auto it = screenStack_.rbegin(); it != screenStack_.rend(); ++it)
        if ((*it)->kind == AdKind::Rewarded && !(*it)->rewardGranted) {
            grantReward(**it);
            return true;
        }
    return false;
}

// ---- consent ----

std::optional<int> AdNetwork::storedAnswer() const {
    auto& prefs = engine_.prefs();
    if (!prefs.hasKey(consent::consentPrefKey)) return std::nullopt;
    // A missing key means unanswered; any stored number other than 1 counts as declined.
    return prefs.getInt(consent::consentPrefKey, 0) == 1 ? 1 : 0;
}

void AdNetwork::storeAnswer(bool accept) {
    engine_.prefs().setInt(consent::consentPrefKey, accept ? 1 : 0);
    engine_.prefs().save();
}

bool AdNetwork::consentRequired() const {
    // The form is needed only when the debug settings place the device in the EEA and no answer is
    // stored; without settings the result is false.
    return consentSettings && consentSettings->debugGeography == consent::DebugGeography::EEA && !storedAnswer();
}

void AdNetwork::showConsentForm(consent::ErrorCallback onDismissed) {
    // Replaced even when a form is already open: the form is not built twice, and the latest
    // callback receives the answer.
    pendingForm = std::move(onDismissed);
    if (consentForm) return;
    SceneObject& panel = stretched(engine_, "ConsentForm", overlayRoot());
    panel.addComponent<Image>().color = Color{0, 0, 0, 0.85f};
    // The form itself: a card in the middle of the dimmed screen.
    SceneObject& card = placed(engine_, "ConsentCard", panel, {0.5f, 0.5f}, {0, 40}, {660, 480});
    card.addComponent<Image>().color = Color{0.13f, 0.17f, 0.24f, 1};
    // The title, text and buttons are children of the panel, so their offsets count from its
    // centre, not from that of the card, which sits 40 higher.
    SceneObject& heading = placed(engine_, "ConsentTitle", panel, {0.5f, 0.5f}, {0, 220}, {620, 70});
    label(heading, "Your privacy", 36);
    SceneObject& text = placed(engine_, "ConsentText", panel, {0.5f, 0.5f}, {0, 100}, {600, 170});
    label(text, "This app shows advertisements. May our partners use your data to personalise them?", 28);
    button(engine_, "ConsentAccept", panel, {0.5f, 0.5f}, {-150, -80}, {260, 90}, "Accept", Color::white())
        .onClick.addListener([this] { answerConsent(true); });
    button(engine_, "ConsentDecline", panel, {0.5f, 0.5f}, {150, -80}, {260, 90}, "Decline", Color::white())
        .onClick.addListener([this] { answerConsent(false); });
    consentForm = Ref<SceneObject>(panel);
}

bool AdNetwork::answerConsent(bool accept) {
    if (!consentForm) return false;
    // The answer is stored, the form removed and the pending callback cleared before the callback
    // runs, so it sees the new consent state and may open the form again. An empty error reports
    // success.
    storeAnswer(accept);
    engine_.destroy(*consentForm);
    consentForm.reset();
    auto callback = std::move(pendingForm);
    pendingForm = nullptr;
    if (callback) callback(std::nullopt);
    return true;
}

} // namespace platform::detail
