#pragma once
// Simulated analytics client: every event is kept in memory and, when the
// platform has a data folder, appended to <dataDir>/analytics.sqlite3
// (tables events(id, name, at) and params(event_id, position, name, value)).
// Failures of the database are logged once and never reach the caller.
#include <string>
#include <vector>

namespace platform::online::analytics {

struct Parameter {
    std::string name;
    std::string value;
};

void logEvent(const std::string& name);
void logEvent(const std::string& name, const std::vector<Parameter>& parameters);

void setAnalyticsCollectionEnabled(bool on);
void setUserProperty(const std::string& name, const std::string& value);
void setUserId(const std::string& id);
void setSessionTimeoutMinutes(int minutes);

inline constexpr const char* databaseFileName = "analytics.sqlite3";

} // namespace platform::online::analytics
