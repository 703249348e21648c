/*
 * Answers consent questions from state held by the current engine's AdNetwork: the settings kept
 * by the last successful update and the stored answer. The mere presence of settings marks an
 * update as done, so update() has to succeed before the status leaves Unknown, ads may be
 * requested or the form can appear. Results of update() and of the form's early exits go through
 * after(1, ...), so those callbacks do not run inside the call that supplied them.
 */
#include "platform/consent.h"

#include "engine/prefs.h"
#include "platform/ad_network.h"

namespace platform::consent {

using platform::detail::AdNetwork;

void ConsentInformation::update(const ConsentRequestParameters& parameters, ErrorCallback onUpdated) {
    AdNetwork& network = AdNetwork::current();
    std::optional<FormError> error;
    // A planned failure is used up by one call and leaves earlier settings untouched, so a status
    // known before stays known.
    if (network.failNextUpdate) {
        error = FormError{1, *network.failNextUpdate};
        network.failNextUpdate.reset();
    } else {
        network.consentSettings = parameters.consentDebugSettings;
    }
    network.after(1, [onUpdated = std::move(onUpdated), error] {
        if (onUpdated) onUpdated(error);
    });
}

ConsentStatus ConsentInformation::consentStatus() {
    AdNetwork& network = AdNetwork::current();
    if (!network.consentSettings) return ConsentStatus::Unknown;
    if (network.storedAnswer()) return ConsentStatus::Obtained;
    return network.consentRequired() ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

bool ConsentInformation::canRequestAds() {
    AdNetwork& network = AdNetwork::current();
    if (!network.consentSettings) return false;
    // A stored answer outranks the requirement: with 0 stored, consentStatus() says Obtained while
    // this returns false.
    if (auto answer = network.storedAnswer()) return *answer == 1;
    return !network.consentRequired();
}

void ConsentInformation::reset() {
    AdNetwork& network = AdNetwork::current();
    network.consentSettings.reset();
    engine::Engine::current().prefs().deleteKey(consentPrefKey);
}

void ConsentForm::loadAndShowConsentFormIfRequired(ErrorCallback onDismissed) {
    AdNetwork& network = AdNetwork::current();
    if (!network.consentSettings) {
        network.after(1, [onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(FormError{2, "Consent information has not been updated."});
        });
        return;
    }
    if (!network.consentRequired()) {
        network.after(1, [onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(std::nullopt);
        });
        return;
    }
    network.showConsentForm(std::move(onDismissed));
}

} // namespace platform::consent
