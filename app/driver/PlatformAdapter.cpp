/*
 * Passes test actions to the simulated ad network and turns its status and the recorded analytics
 * events into JSON. It keeps no state: every call goes straight to the platform, and a false comes
 * back for the caller to report.
 */
#include "app/driver/PlatformAdapter.h"

#include "platform/control.h"

namespace app::driver {

using nlohmann::json;

// PLATFORM ADAPTER (ads): the simulated ad network's status and test actions.
json adsStatusRecord() {
    const platform::AdsStatus status = platform::adsStatus();
    return {{"initialised", status.initialised},
            {"consent", status.consent},
            {"banner", status.banner},
            {"interstitial", status.interstitial},
            {"rewarded", status.rewarded}};
}

bool adsAct(AdsAction action) {
    // Without a default branch, compilers can warn when a new action is not handled; the final
    // return covers values outside the enumeration.
    switch (action) {
    case AdsAction::Close: return platform::adsClose();
    case AdsAction::Earn: return platform::adsEarn();
    case AdsAction::ConsentAccept: return platform::adsAnswerConsent(true);
    case AdsAction::ConsentDecline: return platform::adsAnswerConsent(false);
    }
    return false;
}

bool adsSetFill(std::string_view mode) { return platform::adsSetFill(mode); }

// PLATFORM ADAPTER (analytics): the events the analytics client recorded.
json analyticsEventsRecord() {
    // Starts as an array, so having no events yields an empty list and not null.
    json events = json::array();
    for (const platform::AnalyticsRecord& record : platform::recordedAnalyticsEvents()) {
        json params = json::object();
        // A repeated parameter name keeps its last value.
        for (const auto& [name, value] : record.params) params[name] = value;
        events.push_back({{"name", record.name}, {"params", std::move(params)}});
    }
    return events;
}

} // namespace app::driver
