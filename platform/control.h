#pragma once
// Set-up and test controls of the simulated platform SDKs. The app and the
// driver call configure() once before the first scene loads; tests call it
// per case. The status and action functions act on the SDKs of the engine
// that is current; without one they report nothing and return false.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/online_core.h"

namespace platform {

struct PlatformOptions {
    // Where the analytics database, the consent answer's store and other files
    // live; empty keeps everything in memory.
    std::filesystem::path dataDir;
    // File path or http(s) URL of the remote-configuration document; empty
    // means config/remote-config.json in the installed data folder
    // (engine/install_layout.h); "none" fails every fetch.
    std::string remoteConfigSource;
    // "host" or "host:port" of the house-advertisement server; empty: none.
    std::string houseAdHost;
    // Simulated ad network: "fill", "nofill" or "fail-open".
    std::string adsMode = "fill";
};

// Replaces the process-wide options. Unknown ad modes fall back to "fill".
void configure(const PlatformOptions& options);
const PlatformOptions& options();

// ---- ads ----
struct AdsStatus {
    bool initialised = false;
    std::string consent = "unknown";   // unknown | obtained | declined
    std::string banner = "none";       // none | hidden | shown
    std::string interstitial = "none"; // none | loaded | showing
    std::string rewarded = "none";     // none | loaded | showing
};
AdsStatus adsStatus();
// Closes the full-screen ad on screen; false when none is shown.
bool adsClose();
// The rewarded ad on screen grants its reward now; false when none is shown
// or it already granted.
bool adsEarn();
// Answers the consent form on screen; false when no form is shown.
bool adsAnswerConsent(bool accept);
// "fill", "nofill" or "fail-open"; false (and nothing changes) otherwise.
bool adsSetFill(std::string_view mode);
// The next consent information update reports this error text.
void failNextConsentUpdate(std::string message);
// Game frames a load takes before its callback arrives.
inline constexpr int adLoadFrames = 3;
// Unscaled seconds a rewarded ad runs before it grants its reward.
inline constexpr float rewardCountdownSeconds = 5.0f;

// ---- online services ----
struct AnalyticsRecord {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    friend bool operator==(const AnalyticsRecord&, const AnalyticsRecord&) = default;
};
// Every event recorded by the current engine's analytics client, in order.
std::vector<AnalyticsRecord> recordedAnalyticsEvents();

// The answer the next dependency checks give (Available by default).
void setDependencyStatus(online::DependencyStatus status);
// Fetches within the next `seconds` of wall-clock time fail as throttled.
void throttleRemoteConfigFetches(double seconds);
// While on, fetches finish but report the pending status.
void holdRemoteConfigFetchesPending(bool on);
// Delivers a push message from `from` to the subscribers; false without any.
bool pushMessage(std::string from);

} // namespace platform
