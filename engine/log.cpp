/*
 * Keeps log entries in memory and passes each new one to stderr, if echoing is on, and to the
 * registered sinks. One mutex guards the entries, sinks, counters and echo flag, and readers get
 * copies. Output happens after the mutex is released.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::info(std::string text) { write(LogLevel::Info, std::move(text)); }
void Log::error(std::string text) { write(LogLevel::Error, std::move(text)); }

void Log::write(LogLevel level, std::string text) {
    LogEntry entry;
    // Copied so the sinks run unlocked and may themselves log or remove a sink without deadlock. A
    // sink removed meanwhile can therefore still receive this entry.
    std::vector<Sink> sinks;
    bool echo = false;
    {
        std::lock_guard lock(mutex_);
        entry = LogEntry{nextIndex_++, level, std::move(text)};
        entries_.push_back(entry);
        for (const auto& [id, sink] : sinks_) sinks.push_back(sink);
        echo = echo_;
    }
    if (echo) {
        std::fprintf(stderr, "[%s] %s\n", level == LogLevel::Error ? "error" : "info", entry.text.c_str());
    }
    for (const auto& sink : sinks) sink(entry);
}

std::vector<LogEntry> Log::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<LogEntry> Log::since(std::size_t index) const {
    std::lock_guard lock(mutex_);
    // Binary search works because indexes are handed out in rising order under the lock.
    auto first = std::lower_bound(entries_.begin(), entries_.end(), index,
                                  [](const LogEntry& e, std::size_t i) { return e.index < i; });
    return {first, entries_.end()};
}

std::size_t Log::nextIndex() const {
    std::lock_guard lock(mutex_);
    return nextIndex_;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    // nextIndex_ carries on, so an index saved before clearing still works with since.
    entries_.clear();
}

Log::SinkId Log::addSink(Sink sink) {
    std::lock_guard lock(mutex_);
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    return nextSinkId_++;
}

void Log::removeSink(SinkId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Log::setEchoToStderr(bool on) {
    std::lock_guard lock(mutex_);
    echo_ = on;
}

} // namespace engine
