#pragma once
// Simulated user-consent SDK. Consent is required when the debug geography is
// the European Economic Area and no answer is stored; the form is then a real
// overlay with accept and decline buttons. The answer is kept in the engine's
// preference store (key consentPrefKey: 1 accepted, 0 declined) and saved.
// Ads may be requested when consent is not required or was accepted. Every
// callback is delivered on the main thread, on a later frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::consent {

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
    std::string toString() const { return message; }
};

using ErrorCallback = std::function<void(std::optional<FormError>)>;

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentInformation {
public:
    static void update(const ConsentRequestParameters& parameters, ErrorCallback onUpdated);
    static ConsentStatus consentStatus();
    static bool canRequestAds();
    // Forgets the stored answer (and the information of the last update).
    static void reset();
};

class ConsentForm {
public:
    // Shows the form when consent is required; the callback runs when the user
    // answered (or at once on the next frame when no form is needed). Before a
    // successful update it reports an error.
    static void loadAndShowConsentFormIfRequired(ErrorCallback onDismissed);
};

inline constexpr const char* consentPrefKey = "platform.consent.answer";

} // namespace platform::consent
