/*
 * Forwards events to the platform's analytics client, turning parameter values into text on the
 * way. The static helpers reach the live component through Insatnce, which onEnable sets and
 * onDisable clears, and drop the event when there is none.
 */
#include "game/services/Analytics.h"

#include <array>
#include <charconv>

#include "engine/device.h"
#include "engine/engine.h"
#include "platform/online_analytics.h"

namespace analytics = platform::online::analytics;

std::string Analytics::ValueText(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int>(&value)) return std::to_string(*number);
    // The shortest form of a double fits well within 64 characters, and to_chars adds no
    // terminator, so the text ends at result.ptr.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<double>(value));
    return std::string(buffer.data(), result.ptr);
}

void Analytics::LogEvent(std::string name) { analytics::logEvent(name); }

void Analytics::LogEventWithData(std::string name, AnalyticsData data) {
    std::vector<analytics::Parameter> parameters;
    parameters.reserve(data.size());
    // Keeps the caller's order, and a key given twice is passed on twice.
    for (const auto& [key, value] : data) parameters.push_back({key, ValueText(value)});
    analytics::logEvent(name, parameters);
}

void Analytics::LogEventIfEnabled(std::string name) {
    if (Analytics* live = Insatnce.get()) live->LogEvent(std::move(name));
}

void Analytics::LogEventWithDataIfEnabled(std::string name, AnalyticsData data) {
    if (Analytics* live = Insatnce.get()) live->LogEventWithData(std::move(name), std::move(data));
}

void Analytics::onEnable() { Insatnce = engine::Ref<Analytics>(this); }

void Analytics::onDisable() {
    // If another component was enabled later, Insatnce already points to that one, and disabling
    // this one must not clear it.
    if (Insatnce.get() == this) Insatnce.reset();
}

void Analytics::InitializeAnalytics() {
    engine::Log& log = engine().log();
    log.info("Enabling data collection.");
    analytics::setAnalyticsCollectionEnabled(true);
    log.info("Set user properties.");
    analytics::setUserProperty("sign_up_method", "Simulated");
    analytics::setUserId(engine().device().uniqueIdentifier());
    analytics::setSessionTimeoutMinutes(30);
}
