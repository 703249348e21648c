/*
 * Keeps the process-wide options and passes test commands and status queries on to the current
 * engine's ad network and online services. The options can be changed before an engine exists,
 * whereas the other switches live in the engine's own systems and are dropped when there is none.
 * Queries then give default values, and the actions that need a live system return false.
 */
#include "platform/control.h"

#include "platform/ad_network.h"
#include "platform/online_services.h"
#include "platform/task.h"

namespace platform {

namespace {
PlatformOptions& globalOptions() {
    static PlatformOptions instance;
    return instance;
}
bool validMode(std::string_view mode) { return mode == "fill" || mode == "nofill" || mode == "fail-open"; }
} // namespace

// Without a current engine the function is discarded, not run or queued, so a task waiting on it
// is not completed by it.
void detail::postToMainThread(std::function<void()> fn) {
    if (engine::Engine* engine = engine::Engine::currentOrNull()) engine->mainThread().post(std::move(fn));
}

void configure(const PlatformOptions& o) {
    globalOptions() = o;
    // Checked after the copy so that a bad mode costs only the mode; the other options stay as
    // given. The network below is set from the corrected value, not from o.
    if (!validMode(o.adsMode)) globalOptions().adsMode = "fill";
    if (auto* network = detail::AdNetwork::currentOrNull()) network->mode = globalOptions().adsMode;
}

const PlatformOptions& options() { return globalOptions(); }

AdsStatus adsStatus() {
    AdsStatus status;
    auto* network = detail::AdNetwork::currentOrNull();
    if (!network) return status;
    status.initialised = network->initialised;
    if (auto answer = network->storedAnswer()) status.consent = *answer == 1 ? "obtained" : "declined";
    for (const auto& core : network->trackedAds()) {
        // A destroyed ad still counts for as long as it is on screen.
        if (core->destroyed && !core->onScreen) continue;
        using ads::detail::AdKind;
        switch (core->kind) {
        case AdKind::Banner:
            // The strongest state wins whatever the order of the ads: shown overwrites hidden, but
            // hidden replaces only none. One hidden and one visible banner therefore give shown
            // either way round.
            if (core->onScreen) status.banner = "shown";
            else if (status.banner == "none") status.banner = "hidden";
            break;
        case AdKind::Interstitial:
        case AdKind::Rewarded: {
            std::string& field = core->kind == AdKind::Interstitial ? status.interstitial : status.rewarded;
            // The same precedence applies here, and an ad that is loaded but already used does not
            // count as loaded.
            if (core->onScreen) field = "showing";
            else if (field == "none" && core->loaded && !core->used) field = "loaded";
            break;
        }
        }
    }
    return status;
}

bool adsClose() {
    auto* network = detail::AdNetwork::currentOrNull();
    return network && network->closeTopFullScreen();
}

bool adsEarn() {
    auto* network = detail::AdNetwork::currentOrNull();
    return network && network->earnTopRewarded();
}

bool adsAnswerConsent(bool accept) {
    auto* network = detail::AdNetwork::currentOrNull();
    return network && network->answerConsent(accept);
}

bool adsSetFill(std::string_view mode) {
    if (!validMode(mode)) return false;
    globalOptions().adsMode = std::string(mode);
    if (auto* network = detail::AdNetwork::currentOrNull()) network->mode = std::string(mode);
    return true;
}

void failNextConsentUpdate(std::string message) {
    if (auto* network = detail::AdNetwork::currentOrNull()) network->failNextUpdate = std::move(message);
}

std::vector<AnalyticsRecord> recordedAnalyticsEvents() {
    auto* services = detail::OnlineServices::currentOrNull();
    return services ? services->records() : std::vector<AnalyticsRecord>{};
}

void setDependencyStatus(online::DependencyStatus status) {
    if (auto* services = detail::OnlineServices::currentOrNull()) services->dependencyAnswer = status;
}

void throttleRemoteConfigFetches(double seconds) {
    if (auto* services = detail::OnlineServices::currentOrNull()) services->remoteConfig.throttleSeconds = seconds;
}

void holdRemoteConfigFetchesPending(bool on) {
    if (auto* services = detail::OnlineServices::currentOrNull()) services->remoteConfig.holdPending = on;
}

bool pushMessage(std::string from) {
    auto* services = detail::OnlineServices::currentOrNull();
    return services && services->deliverMessage(from);
}

} // namespace platform
