#pragma once
// The driver's only contact with the simulated platform SDKs: the ad
// network's status and test actions, and the analytics events recorded so
// far. Everything else in the driver speaks JSON records and never sees a
// platform type.
#include <string_view>

#include <nlohmann/json.hpp>

namespace app::driver {

// `{initialised, consent, banner, interstitial, rewarded}`.
nlohmann::json adsStatusRecord();

enum class AdsAction { Close, Earn, ConsentAccept, ConsentDecline };
// Acts on the ad network; false when the action does not apply now (no
// full-screen ad on screen, no consent form shown).
bool adsAct(AdsAction action);
// "fill", "nofill" or "fail-open"; false for any other mode.
bool adsSetFill(std::string_view mode);

// `[{name, params: {name: text}}]` in the order recorded.
nlohmann::json analyticsEventsRecord();

} // namespace app::driver
