#pragma once
// Thin facade through which the title screen and the match record analytics
// events. While an Analytics component is enabled it is `Insatnce`.
//
// Callers that cannot be sure a component is enabled use the static helpers
// LogEventIfEnabled / LogEventWithDataIfEnabled, which do nothing when
// `Insatnce` is none; `Analytics::Insatnce->LogEvent(...)` on a none instance
// throws engine::MissingReferenceError.
//
// Every parameter value is sent as text: a text unchanged, an integer as its
// decimal digits, a double in its shortest round-trip form ("1.5", "0.1").
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

using AnalyticsValue = std::variant<std::string, int, double>;
// Parameters in the order the caller added them.
using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics : public engine::Component {
    ENGINE_COMPONENT(Analytics)
public:
    static inline engine::Ref<Analytics> Insatnce;

    void LogEvent(std::string name);
    void LogEventWithData(std::string name, AnalyticsData data);

    static void LogEventIfEnabled(std::string name);
    static void LogEventWithDataIfEnabled(std::string name, AnalyticsData data);

    // The default text conversion of one parameter value.
    static std::string ValueText(const AnalyticsValue& value);

protected:
    void onEnable() override;
    void onDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    // Never started by the game; kept as the component's own set-up of the
    // analytics client (data collection, user properties, session timeout).
    void InitializeAnalytics();
};
