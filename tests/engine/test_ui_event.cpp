/*
 * Checks the listener lists of the event type: persistent listeners run before run-time ones,
 * survive removeAllListeners and are the ones a copy keeps. Counters and call journals filled by
 * the listeners show who ran and in what order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/event.h"

namespace {

using engine::Event;

TEST(UiEvent, PersistentListenersRunFirstAndSurviveRemoveAll) {
    Event<int> e;
    std::vector<std::string> calls;
    e.addListener([&](int v) { calls.push_back("code" + std::to_string(v)); });
    e.addPersistentListener([&](int v) { calls.push_back("scene" + std::to_string(v)); });
    e.invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene1", "code1"}));

    e.removeAllListeners();
    calls.clear();
    e.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene2"}));
    EXPECT_EQ(e.persistentListenerCount(), 1u);
    EXPECT_EQ(e.listenerCount(), 0u);
}

TEST(UiEvent, ListenersChangedDuringInvoke) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference, and filled in when the
    // second is added.
    Event<>::ListenerId second = 0;
    e.addListener([&] {
        calls.push_back("first");
        e.removeListener(second);                         // not called later in this invoke
        e.addListener([&] { calls.push_back("added"); }); // first called next time
    });
    second = e.addListener([&] { calls.push_back("second"); });
    e.addListener([&] {
        calls.push_back("third");
        e.removeAllListeners();
    });
    e.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    e.invoke();
    // The first invoke removed second by id, and third then cleared the list, including the
    // listener added during that same invoke.
    EXPECT_TRUE(calls.empty());
}

TEST(UiEvent, CopiesKeepOnlyPersistentListeners) {
    Event<> original;
    int scene = 0, code = 0;
    original.addPersistentListener([&] { ++scene; });
    original.addListener([&] { ++code; });
    Event<> copy(original);
    copy.invoke();
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(copy.removeListener(1)) << "a persistent listener cannot be removed as a run-time one";
}

} // namespace
