#pragma once
// Simulated remote-configuration client. Values come from a JSON object
// document (member name -> text, boolean or number) read from the configured
// source: a file path or an http(s) URL. A fetch stores the document;
// activate() makes it the active values at once (its task completes then);
// getValue reads active values, then defaults. The fetch information keeps the
// last status, the failure reason, the throttled-until time and the time of
// the last successful fetch.
#include <chrono>
#include <map>
#include <string>

#include "platform/task.h"

namespace platform::online::remote_config {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

using Clock = std::chrono::system_clock;

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    Clock::time_point throttledEndTime{};
    Clock::time_point fetchTime{};
};

enum class ValueSource { Static, Default, Remote };

struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    const std::string& stringValue() const { return text; }
    // "true", "1", "yes", "on", "y", "t" (any case) read as true; all else false.
    bool booleanValue() const;
};

// Default values as text; booleans are given as "true" / "false".
using Defaults = std::map<std::string, std::string>;

class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;
    virtual Task<void> setDefaultsAsync(const Defaults& defaults) = 0;
    // A cached document younger than cacheExpiration is kept; zero always fetches.
    virtual Task<void> fetchAsync(std::chrono::seconds cacheExpiration) = 0;
    // Result: whether the active values changed.
    virtual Task<bool> activateAsync() = 0;
    virtual ConfigInfo info() const = 0;
    virtual ConfigValue getValue(const std::string& key) const = 0;
};

// The client of the current engine.
RemoteConfigClient& defaultInstance();

} // namespace platform::online::remote_config
