/*
 * Checks that a job runs on another thread while its result reaches the task only when the
 * MainThreadQueue is drained, and that destroying the worker first cuts off waiting jobs and
 * undelivered results.
 */
#include "engine/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(BackgroundWorker, RunsOffTheMainThreadAndDeliversOnlyWhenTheQueueDrains) {
    MainThreadQueue queue;
    BackgroundWorker worker(queue);
    const auto mainId = std::this_thread::get_id();
    auto task = worker.run<std::thread::id>([] { return std::this_thread::get_id(); });
    // Bounds the wait: a job that never posts fails the assertion after the drain instead of
    // hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (queue.empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(task->isDone()) << "posted, not yet drained";
    queue.drain();
    ASSERT_TRUE(task->isDone());
    EXPECT_NE(task->result(), mainId);
}

TEST(BackgroundWorker, DestroyingItDropsWaitingJobsAndUndeliveredResults) {
    MainThreadQueue queue;
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    std::shared_ptr<BackgroundTask<int>> first, second;
    std::thread releaser;
    {
        BackgroundWorker worker(queue);
        first = worker.run<int>([&] {
            while (!release) std::this_thread::sleep_for(1ms);
            return ++ran;
        });
        second = worker.run<int>([&] { return ++ran; });
        // Started inside the block because the worker is destroyed at its end, when the first job
        // may still be spinning on release.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(20ms);
            release = true;
        });
    }
    releaser.join();
    queue.drain();
    EXPECT_FALSE(first->isDone()) << "its result was posted after the worker was gone";
    EXPECT_FALSE(second->isDone());
    // 0 passes too, since the first job may not have started when the worker goes.
    EXPECT_LE(ran, 1) << "the waiting job never ran";
}

} // namespace
} // namespace engine
