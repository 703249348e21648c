#pragma once
// The engine's log: an ordered, indexed list of info and error lines that the
// game writes its fixed texts to. Sinks observe every new entry (the app uses
// one to print, the driver reads entries by index). Thread-safe.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogEntry {
    std::size_t index = 0; // Grows by one per entry and never restarts, not even after clear().
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;
    using SinkId = std::size_t;

    void info(std::string text);
    void error(std::string text);

    std::vector<LogEntry> entries() const;
    // Entries whose index is at least `index`, oldest first.
    std::vector<LogEntry> since(std::size_t index) const;
    // The index the next entry will get.
    std::size_t nextIndex() const;
    // Forgets the kept entries; indices keep counting from where they were.
    void clear();

    // Sinks run on the writing thread, after the entry is stored, outside the
    // log's lock, so a sink may itself write to the log.
    SinkId addSink(Sink sink);
    void removeSink(SinkId id);

    // When on, every entry is also printed to stderr ("[info] ..." / "[error] ...").
    void setEchoToStderr(bool on);

private:
    void write(LogLevel level, std::string text);

    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    std::size_t nextIndex_ = 0;
    std::vector<std::pair<SinkId, Sink>> sinks_;
    SinkId nextSinkId_ = 1;
    bool echo_ = false;
};

} // namespace engine
