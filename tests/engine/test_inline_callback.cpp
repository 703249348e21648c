/*
 * Checks that a callback keeps small callables in its own buffer and large ones on the heap, and
 * that both kinds are moved, run and freed correctly. A captured shared_ptr serves as the probe,
 * since its use count tells how many callables are still alive.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/inline_callback.h"

using engine::InlineCallback;

namespace {

using Callback = InlineCallback<32>;

TEST(InlineCallback, SmallAndLargeCallablesRunOnceMovedAndAreFreedOnce) {
    auto token = std::make_shared<int>(0);
    std::array<char, 64> ballast{}; // too large for the buffer: kept on the heap
    Callback small = [token] { ++*token; };
    Callback large = [token, ballast] { *token += 10 + ballast[0]; };
    EXPECT_TRUE(small.storedInline());
    EXPECT_FALSE(large.storedInline());
    // One for token and one in each callable; a temporary left over from wrapping would raise it.
    EXPECT_EQ(token.use_count(), 3);

    Callback movedSmall = std::move(small);
    Callback movedLarge;
    movedLarge = std::move(large);
    EXPECT_FALSE(small);
    EXPECT_FALSE(large);
    movedSmall();
    movedLarge();
    // 1 from the small callable plus 10 from the large one, whose ballast is zero.
    EXPECT_EQ(*token, 11);
    EXPECT_EQ(token.use_count(), 3);

    movedSmall = std::move(movedLarge); // frees the small one, takes the large one
    EXPECT_EQ(token.use_count(), 2);
    movedSmall = nullptr;
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineCallback, EmptyFunctionsMakeEmptyCallbacks) {
    std::function<void()> none;
    void (*nothing)() = nullptr;
    // An empty function has to give an empty callback, or the callback would look set and fail
    // only when run.
    EXPECT_FALSE(Callback(none));
    EXPECT_FALSE(Callback(nothing));
    EXPECT_FALSE(Callback(nullptr));
    Callback empty;
    EXPECT_THROW(empty(), std::bad_function_call);
    int calls = 0;
    Callback wrapped = std::function<void()>([&] { ++calls; });
    wrapped();
    EXPECT_EQ(calls, 1);
}

} // namespace
