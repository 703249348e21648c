/*
 * Checks that entry indices keep counting across clear(), that since() selects by index, and that
 * a sink may log from inside its own callback.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, KeepsEntriesInOrderWithIndicesThatSurviveClear) {
    Log log;
    log.info("a");
    log.error("b");
    auto all = log.entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].index, 0u);
    EXPECT_EQ(all[0].level, LogLevel::Info);
    EXPECT_EQ(all[1].text, "b");
    EXPECT_EQ(all[1].level, LogLevel::Error);

    // Indices 0 and 1 are used up by now, so the next entry gets 2 although the list is empty
    // again.
    log.clear();
    log.info("c");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].index, 2u);
    EXPECT_EQ(log.nextIndex(), 3u);
}

TEST(Log, SinceReturnsEntriesFromIndex) {
    Log log;
    for (const char* t : {"0", "1", "2", "3"}) log.info(t);
    const auto tail = log.since(2);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].text, "2");
    EXPECT_TRUE(log.since(10).empty());
    EXPECT_EQ(log.since(0).size(), 4u);
}

TEST(Log, SinksSeeNewEntriesUntilRemovedAndMayLogThemselves) {
    Log log;
    std::vector<std::string> seen;
    // The text check ends the recursion: "first" logs one nested entry, whose own text no longer
    // matches, so the sink sees two entries.
    const auto id = log.addSink([&](const LogEntry& e) {
        seen.push_back(e.text);
        if (e.text == "first") log.info("from sink"); // must not deadlock
    });
    log.info("first");
    log.removeSink(id);
    log.info("unseen");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "from sink"}));
    EXPECT_EQ(log.entries().size(), 3u);
}

} // namespace
} // namespace engine
