// The worker pool that shares out the parts of a render step: every part runs
// once, steps nest, several callers share the pool, and a failing part's
// error reaches the caller only after every part has ended.
#include "WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(WorkerPool, RunsEveryPartOnceAndNestedStepsToo)
{
    WorkerPool& pool = WorkerPool::shared();
    ASSERT_GE(pool.concurrency(), 1u);
    for (size_t count : {size_t(0), size_t(1), size_t(2), size_t(7), size_t(64)}) {
        std::vector<std::atomic<int>> runs(count * 3);
        pool.run(count, [&](size_t i) {
            // Each part splits into three of its own, as an effect run on a
            // worker splits its channels.
            pool.run(3, [&](size_t j) { ++runs[i * 3 + j]; });
        });
        for (size_t k = 0; k < runs.size(); ++k)
            EXPECT_EQ(runs[k].load(), 1) << count << " parts, part " << k;
    }
}

TEST(WorkerPool, SeveralCallersShareThePool)
{
    // Two renders on two threads, each splitting its own steps.
    std::atomic<long> sum{0};
    auto caller = [&sum] {
        for (int step = 0; step < 200; ++step)
            WorkerPool::shared().run(4, [&sum](size_t i) { sum += static_cast<long>(i) + 1; });
    };
    std::thread a(caller), b(caller);
    caller();
    a.join();
    b.join();
    EXPECT_EQ(sum.load(), 3 * 200 * (1 + 2 + 3 + 4));
}

TEST(WorkerPool, TheLowestFailingPartsErrorArrivesAfterEveryPartHasEnded)
{
    std::atomic<int> ended{0};
    try {
        WorkerPool::shared().run(8, [&ended](size_t i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
            ++ended;
            if (i == 5 || i == 2)
                throw std::out_of_range("part " + std::to_string(i));
        });
        FAIL() << "no error arrived";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "part 2");
    }
    EXPECT_EQ(ended.load(), 8);
}

TEST(WorkerPool, ChannelsOfLongLoopsSplitAndShortOnesStayTogether)
{
    for (size_t n : {size_t(100), kParallelChannelSamples}) {
        std::vector<double> left(n, 1.0), right(n, 2.0);
        std::thread::id leftThread, rightThread;
        forEachChannel(&left, &right, [&](std::vector<double>& x, size_t channel) {
            (channel == 0 ? leftThread : rightThread) = std::this_thread::get_id();
            for (double& v : x)
                v += static_cast<double>(channel) * 10;
        });
        EXPECT_EQ(left, std::vector<double>(n, 1.0));
        EXPECT_EQ(right, std::vector<double>(n, 12.0));
        if (n < kParallelChannelSamples) {
            EXPECT_EQ(leftThread, std::this_thread::get_id());
            EXPECT_EQ(rightThread, std::this_thread::get_id());
        }
    }
    // A mono channel is the left one.
    std::vector<double> mono(5, 1.0);
    forEachChannel(&mono, static_cast<std::vector<double>*>(nullptr),
                   [](std::vector<double>& x, size_t channel) { x[0] = static_cast<double>(channel) - 7; });
    EXPECT_EQ(mono[0], -7.0);
}
