// The pool behind pictures decoded beside the frame.
#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace {

TEST(WorkerPool, RunsEveryJobOnItsThreadsAndFinishesTheQueueAtItsEnd)
{
    std::atomic<int> ran{0};
    std::mutex lock;
    std::set<std::thread::id> threads;
    {
        plat::detail::WorkerPool pool(3);
        // The first jobs hold their threads until all three have started, so
        // the pool must have made three.
        std::promise<void> go;
        std::shared_future<void> started = go.get_future().share();
        std::atomic<int> waiting{0};
        for (int i = 0; i < 3; ++i)
            pool.run([&, started] {
                ++waiting;
                started.wait();
                std::lock_guard guard(lock);
                threads.insert(std::this_thread::get_id());
                ++ran;
            });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waiting < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_EQ(waiting, 3) << "the pool did not start a thread per waiting job";
        for (int i = 0; i < 50; ++i)
            pool.run([&] { ++ran; });
        go.set_value();
    } // the end runs what is still queued
    EXPECT_EQ(ran, 53);
    EXPECT_EQ(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

} // namespace
