#pragma once
// Private to the platform library: the online services of one engine (core
// answer, analytics records and database, remote configuration, push
// messaging), kept as an engine system so that every engine starts fresh.
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "platform/control.h"
#include "platform/messaging.h"
#include "platform/online_core.h"
#include "platform/remote_config.h"

struct sqlite3;

namespace platform::detail {

class RemoteConfigSim final : public online::remote_config::RemoteConfigClient {
public:
    explicit RemoteConfigSim(engine::Engine& engine) : engine_(engine) {}
    Task<void> setDefaultsAsync(const online::remote_config::Defaults& defaults) override;
    Task<void> fetchAsync(std::chrono::seconds cacheExpiration) override;
    Task<bool> activateAsync() override;
    online::remote_config::ConfigInfo info() const override { return info_; }
    online::remote_config::ConfigValue getValue(const std::string& key) const override;

    double throttleSeconds = 0; // armed by the test control
    bool holdPending = false;

private:
    // Records the outcome and completes the task on the next main-thread drain.
    void finish(Task<void> task, std::optional<std::map<std::string, std::string>> document, bool error);
    // The document's values, or nothing with an error in the log.
    std::optional<std::map<std::string, std::string>> readDocument(std::string_view text);

    engine::Engine& engine_;
    online::remote_config::Defaults defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    online::remote_config::ConfigInfo info_;
    std::optional<online::remote_config::Clock::time_point> throttledUntil_;
    std::optional<online::remote_config::Clock::time_point> lastSuccess_;
};

// Parses a remote-configuration document: a JSON object whose members become
// texts (strings as they are, booleans "true"/"false", numbers in JSON form).
// The values of a remote-configuration document, or nothing (with the reason
// in `error` when given) for a document that is not a JSON object or is over
// the size and nesting limits every outside document is held to.
std::optional<std::map<std::string, std::string>> parseRemoteDocument(std::string_view text,
                                                                      std::string* error = nullptr);
// Largest remote-configuration document taken from a server or a file.
inline constexpr std::size_t kMaxRemoteDocumentBytes = 1u << 20;

class OnlineServices : public engine::EngineSystem {
public:
    explicit OnlineServices(engine::Engine& engine);
    ~OnlineServices() override;
    static OnlineServices& current();
    static OnlineServices* currentOrNull();

    online::DependencyStatus dependencyAnswer = online::DependencyStatus::Available;

    // ---- analytics ----
    void record(AnalyticsRecord record);
    const std::vector<AnalyticsRecord>& records() const { return records_; }
    bool collectionEnabled = true;

    RemoteConfigSim remoteConfig;

    // ---- messaging ----
    std::string token();
    std::size_t subscribeToken(online::messaging::TokenHandler handler);
    std::size_t subscribeMessage(online::messaging::MessageHandler handler);
    void unsubscribe(std::size_t id);
    bool deliverMessage(const std::string& from);

private:
    bool openDatabase();

    engine::Engine& engine_;
    std::vector<AnalyticsRecord> records_;
    sqlite3* db_ = nullptr;
    bool dbFailed_ = false;
    std::vector<std::pair<std::size_t, online::messaging::TokenHandler>> tokenHandlers_;
    std::vector<std::pair<std::size_t, online::messaging::MessageHandler>> messageHandlers_;
    std::size_t nextHandler_ = 1;
    int messageCounter_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace platform::detail
