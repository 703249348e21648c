/*
 * Runs the simulated online services of one engine, with free functions that reach them through
 * OnlineServices::current(). Remote configuration moves in two steps: a fetch sets a document
 * aside, and activateAsync makes it visible to getValue, ahead of the defaults. Analytics events
 * go to memory first and then, given a data folder, to SQLite. State changes during the call, or
 * in the HTTP callback for a web source, while tasks are completed by functions posted to the main
 * thread.
 */
#include "platform/online_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/device.h"
#include "engine/http.h"
#include "engine/install_layout.h"
#include "engine/json.h"
#include "engine/prefs.h"
#include "platform/online_analytics.h"

namespace platform::detail {

using namespace online::remote_config;

// ---- remote configuration ----

std::optional<std::map<std::string, std::string>> parseRemoteDocument(std::string_view text, std::string* error) {
    std::string problem;
    const nlohmann::json document = engine::parseJson(text, problem, {.maxBytes = kMaxRemoteDocumentBytes});
    // The object check applies only to text that parsed, so a parser message is not overwritten by
    // this more general one.
    if (problem.empty() && !document.is_object()) problem = "the document is not a JSON object";
    if (!problem.empty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    // Values are flattened to text: {"a": "x", "b": true, "c": 5} gives x, true and 5. Nested
    // objects, arrays and null take the last branch and become their JSON text.
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) values[key] = value.get<std::string>();
        else if (value.is_boolean()) values[key] = value.get<bool>() ? "true" : "false";
        else values[key] = value.dump();
    }
    return values;
}

Task<void> RemoteConfigSim::setDefaultsAsync(const Defaults& defaults) {
    // Merged key by key, so defaults from earlier calls survive unless the new set names the same
    // key.
    for (const auto& [key, value] : defaults) defaults_[key] = value;
    Task<void> task;
    postToMainThread([task]() mutable { task.complete(); });
    return task;
}

// Common end of the fetch paths other than throttling. The task completes normally even when the
// fetch failed, so callers must read info().lastFetchStatus for the outcome. A failure or a held
// fetch leaves fetched_ as it was, and a later activateAsync can still apply the previous
// document.
void RemoteConfigSim::finish(Task<void> task, std::optional<std::map<std::string, std::string>> document, bool error) {
    // Tested first, so while it is on even a failed fetch reports Pending, and a good document is
    // dropped.
    if (holdPending) {
        info_.lastFetchStatus = LastFetchStatus::Pending;
    } else if (error || !document) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
    } else {
        fetched_ = std::move(document);
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.fetchTime = Clock::now();
        lastSuccess_ = info_.fetchTime;
    }
    postToMainThread([task]() mutable {
        if (task.isCompleted()) return;
        task.complete();
    });
}

Task<void> RemoteConfigSim::fetchAsync(std::chrono::seconds cacheExpiration) {
    Task<void> task;
    const auto now = Clock::now();
    // The armed duration turns into a deadline counted from this fetch and is then zeroed, so
    // later fetches do not extend it. With 30 armed, this fetch and those starting less than 30
    // seconds after it are throttled.
    if (throttleSeconds > 0) {
        throttledUntil_ = now +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(throttleSeconds));
        throttleSeconds = 0;
    }
    // Comes before the cache check and bypasses finish(), so throttling wins over both a fresh
    // cache and holdPending.
    if (throttledUntil_ && now < *throttledUntil_) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        info_.throttledEndTime = *throttledUntil_;
        postToMainThread([task]() mutable { task.complete(); });
        return task;
    }
    // A zero or negative expiration skips the cache and forces a real fetch. With 60 seconds, a
    // success 59 seconds old is reused and one exactly 60 seconds old is not.
    if (cacheExpiration.count() > 0 && lastSuccess_ && fetched_ && now - *lastSuccess_ < cacheExpiration) {
        finish(task, fetched_, false);
        return task;
    }

    const std::string& source = platform::options().remoteConfigSource;
    if (source == "none") {
        finish(task, std::nullopt, true);
        return task;
    }
    if (source.starts_with("http://") || source.starts_with("https://") || source.starts_with("HTTP://") ||
        source.starts_with("HTTPS://")) {
        auto request = engine::HttpRequest::get(source);
        request.maxBodyBytes = kMaxRemoteDocumentBytes;
        engine_.http().send(std::move(request), [this, task](const engine::HttpOperation& op) {
            const auto& result = op.result();
            // A refused document arrives in finish() as an empty optional and is recorded as a
            // Failure, just like a failed request.
            if (!result.ok()) finish(task, std::nullopt, true);
            else finish(task, readDocument(result.text()), false);
        });
        return task;
    }
    const std::filesystem::path file = source.empty() ? engine::bundledDataDir() / "config" / "remote-config.json"
                                                      : std::filesystem::path(source);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        finish(task, std::nullopt, true);
        return task;
    }
    // One byte past the limit is enough to know the file is too large.
    std::string text(kMaxRemoteDocumentBytes + 1, '\0');
    // Reading a file shorter than the buffer ends in a failed stream state, which is expected
    // here. gcount() gives the real length, and the resize removes the zero padding that would
    // otherwise reach the parser.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    finish(task, readDocument(text), false);
    return task;
}

std::optional<std::map<std::string, std::string>> RemoteConfigSim::readDocument(std::string_view text) {
    std::string error;
    auto values = parseRemoteDocument(text, &error);
    if (!values) engine_.log().error("Remote configuration document refused: " + error);
    return values;
}

// The document replaces the active set as a whole, so a key missing from it falls back to its
// default. The result is true only when the values differ; activating the same document twice
// gives false the second time.
Task<bool> RemoteConfigSim::activateAsync() {
    bool changed = false;
    if (fetched_) {
        changed = *fetched_ != active_;
        active_ = *fetched_;
    }
    Task<bool> task;
    postToMainThread([task, changed]() mutable { task.complete(changed); });
    return task;
}

// Looks only at activated values, so a fetched document has no effect here until activateAsync
// runs. A key found nowhere yields a default-constructed ConfigValue.
ConfigValue RemoteConfigSim::getValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

// ---- the system ----

OnlineServices::OnlineServices(engine::Engine& engine) : remoteConfig(engine), engine_(engine) {}

OnlineServices::~OnlineServices() {
    if (db_) sqlite3_close(db_);
}

OnlineServices& OnlineServices::current() { return engine::Engine::current().system<OnlineServices>(); }

OnlineServices* OnlineServices::currentOrNull() {
    engine::Engine* engine = engine::Engine::currentOrNull();
    return engine ? &engine->system<OnlineServices>() : nullptr;
}

// Opens the database on first need. A failed open is remembered, which keeps the log to one
// message and avoids a retry per event. A missing data folder is not remembered as a failure, so a
// folder configured later still takes effect.
bool OnlineServices::openDatabase() {
    if (db_) return true;
    if (dbFailed_) return false;
    const std::filesystem::path folder = platform::options().dataDir;
    if (folder.empty()) return false;
    std::error_code ec;
    // The error code is ignored because an unusable folder makes the open below fail, and that is
    // logged.
    std::filesystem::create_directories(folder, ec);
    const std::string file = (folder / online::analytics::databaseFileName).string();
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, at TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS params(event_id INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,"
        " value TEXT NOT NULL, PRIMARY KEY(event_id, position));";
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK ||
        sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails, so the message must be read
        // before the close. A null handle means it could not allocate one.
        engine_.log().error("Analytics database cannot be opened: " +
                            std::string(db_ ? sqlite3_errmsg(db_) : "out of memory"));
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        dbFailed_ = true;
        return false;
    }
    return true;
}

void OnlineServices::record(AnalyticsRecord rec) {
    if (!collectionEnabled) return;
    // Stored in memory before the database is touched, so records() includes the event even if
    // writing it fails.
    records_.push_back(rec);
    if (!openDatabase()) return;
    auto bindText = [](sqlite3_stmt* s, int i, const std::string& t) {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the string need not
        // outlive the bind.
        sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    // One transaction covers the event and its parameters, so a failure part way leaves no event
    // with half its parameters.
    bool ok = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    if (ok && sqlite3_prepare_v2(db_, "INSERT INTO events(name, at) VALUES(?, strftime('%Y-%m-%dT%H:%M:%fZ','now'))",
                                 -1, &stmt, nullptr) == SQLITE_OK) {
        bindText(stmt, 1, rec.name);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    } else {
        ok = false;
    }
    sqlite3_finalize(stmt);
    // Must be read before the loop, since each parameter insert changes the last row id. After a
    // failed event insert the value is meaningless, but ok is then false and the loop does not
    // run.
    const sqlite3_int64 eventId = sqlite3_last_insert_rowid(db_);
    for (std::size_t i = 0; ok && i < rec.params.size(); ++i) {
        stmt = nullptr;
        ok = sqlite3_prepare_v2(db_, "INSERT INTO params(event_id, position, name, value) VALUES(?, ?, ?, ?)", -1,
                                &stmt, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int64(stmt, 1, eventId);
            sqlite3_bind_int(stmt, 2, static_cast<int>(i));
            bindText(stmt, 3, rec.params[i].first);
            bindText(stmt, 4, rec.params[i].second);
            ok = sqlite3_step(stmt) == SQLITE_DONE;
        }
        sqlite3_finalize(stmt);
    }
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // The message is taken before ROLLBACK, which would replace it.
        engine_.log().error("Analytics event could not be stored: " + std::string(sqlite3_errmsg(db_)));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// Returns the stored token or creates one: "sim-" plus 32 random hex digits, 36 characters in all.
// Saving at once keeps later calls and later runs on the same token.
std::string OnlineServices::token() {
    auto& prefs = engine_.prefs();
    std::string stored = prefs.getString(online::messaging::tokenPrefKey);
    if (!stored.empty()) return stored;
    std::random_device device;
    static constexpr char digits[] = "0123456789abcdef";
    std::string token = "sim-";
    for (int i = 0; i < 32; ++i) token += digits[device() % 16];
    prefs.setString(online::messaging::tokenPrefKey, token);
    prefs.save();
    return token;
}

std::size_t OnlineServices::subscribeToken(online::messaging::TokenHandler handler) {
    const std::size_t id = nextHandler_++;
    tokenHandlers_.emplace_back(id, std::move(handler));
    // alive_ is destroyed with this object, so an expired pointer tells the posted function that
    // this must not be used.
    std::weak_ptr<int> alive = alive_;
    // A fresh registration reports the token once, like a first registration.
    postToMainThread([this, alive, id] {
        if (alive.expired()) return;
        // Iterates over a copy so that a handler may subscribe or unsubscribe while running. The
        // search by id means a handler removed before the drain is not called.
        for (auto& [hid, fn] : std::vector(tokenHandlers_))
            if (hid == id && fn) fn(this, online::TokenReceivedEventArgs{token()});
    });
    return id;
}

std::size_t OnlineServices::subscribeMessage(online::messaging::MessageHandler handler) {
    const std::size_t id = nextHandler_++;
    messageHandlers_.emplace_back(id, std::move(handler));
    return id;
}

// Both lists draw ids from one counter, so an id matches at most one handler, and an unknown id
// does nothing.
void OnlineServices::unsubscribe(std::size_t id) {
    std::erase_if(tokenHandlers_, [id](const auto& h) { return h.first == id; });
    std::erase_if(messageHandlers_, [id](const auto& h) { return h.first == id; });
}

bool OnlineServices::deliverMessage(const std::string& from) {
    if (messageHandlers_.empty()) return false;
    // The first delivered message is "sim-message-1"; a message without subscribers returned above
    // and uses no number.
    online::MessageReceivedEventArgs args{{from, "sim-message-" + std::to_string(++messageCounter_)}};
    // The copy fixes the receivers for this message: one unsubscribed by an earlier handler still
    // gets it, and one added meanwhile does not.
    for (auto& [id, fn] : std::vector(messageHandlers_))
        if (fn) fn(this, args);
    return true;
}

} // namespace platform::detail

// ---- public entry points ----

namespace platform::online {

namespace analytics {
void logEvent(const std::string& name) { detail::OnlineServices::current().record({name, {}}); }
void logEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    AnalyticsRecord rec{name, {}};
    for (const auto& p : parameters) rec.params.emplace_back(p.name, p.value);
    detail::OnlineServices::current().record(std::move(rec));
}
void setAnalyticsCollectionEnabled(bool on) { detail::OnlineServices::current().collectionEnabled = on; }
// User properties, user ids and the session timeout are accepted and discarded; they do not appear
// in recorded events.
void setUserProperty(const std::string&, const std::string&) {}
void setUserId(const std::string&) {}
void setSessionTimeoutMinutes(int) {}
} // namespace analytics

namespace remote_config {
// Case is ignored, so "Yes" and "ON" are true. Other text, including an empty value or "2", is
// false.
bool ConfigValue::booleanValue() const {
    std::string t = text;
    // The unsigned char parameter matters because tolower is undefined for negative char values.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true" || t == "1" || t == "yes" || t == "on" || t == "y" || t == "t";
}
RemoteConfigClient& defaultInstance() { return detail::OnlineServices::current().remoteConfig; }
} // namespace remote_config

namespace messaging {
std::size_t subscribeTokenReceived(TokenHandler handler) {
    return detail::OnlineServices::current().subscribeToken(std::move(handler));
}
std::size_t subscribeMessageReceived(MessageHandler handler) {
    return detail::OnlineServices::current().subscribeMessage(std::move(handler));
}
void unsubscribe(std::size_t id) { detail::OnlineServices::current().unsubscribe(id); }
Task<std::string> getTokenAsync() {
    Task<std::string> task;
    // The token is created or read during this call; only its delivery waits for the main thread.
    std::string token = detail::OnlineServices::current().token();
    platform::detail::postToMainThread([task, token]() mutable { task.complete(token); });
    return task;
}
} // namespace messaging

std::string_view dependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast from 9.
    return "UnavailableOther";
}

Task<DependencyStatus> checkAndFixDependenciesAsync() {
    Task<DependencyStatus> task;
    // Captured now, so a status set after this call does not alter the pending task.
    const DependencyStatus answer = detail::OnlineServices::current().dependencyAnswer;
    platform::detail::postToMainThread([task, answer]() mutable { task.complete(answer); });
    return task;
}

} // namespace platform::online
