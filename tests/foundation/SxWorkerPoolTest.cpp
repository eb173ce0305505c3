// The shared worker pool: every row is visited once whatever the number of
// threads, bands do not depend on it, nested loops finish, and the count can
// be changed between loops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/SxWorkerPool.h"

namespace
{
// The bands a loop over [first, end) is cut into, as (first row, end row).
std::set<std::pair<int, int>> bandsOf(int first, int end, int rowsPerBand)
{
    std::mutex mutex;
    std::set<std::pair<int, int>> bands;
    sxParallelRows(
        first, end,
        [&](int from, int to) {
            const std::lock_guard<std::mutex> lock(mutex);
            bands.insert({from, to});
        },
        rowsPerBand);
    return bands;
}

struct ThreadCountRestorer
{
    ~ThreadCountRestorer() { sxSetWorkerThreadCount(0); }
};
} // namespace

TEST(SxWorkerPool, EveryRowOnceInTheSameBandsOnOneAndEightThreads)
{
    const ThreadCountRestorer restore;
    for (const int threads : {1, 8})
    {
        sxSetWorkerThreadCount(threads);
        EXPECT_EQ(sxGetWorkerThreadCount(), threads);

        std::vector<std::atomic<int>> visits(1000);
        sxParallelRows(
            3, 1000,
            [&](int from, int to) {
                for (int y = from; y < to; ++y)
                    ++visits[(size_t) y];
            },
            7);
        for (int y = 0; y < 1000; ++y)
            ASSERT_EQ(visits[(size_t) y].load(), y < 3 ? 0 : 1) << "row " << y << ", " << threads << " threads";

        const auto bands = bandsOf(10, 40, 8);
        EXPECT_EQ(bands, (std::set<std::pair<int, int>>{{10, 18}, {18, 26}, {26, 34}, {34, 40}})) << threads;
        EXPECT_TRUE(bandsOf(5, 5, 8).empty());
        EXPECT_EQ(bandsOf(0, 3, 8), (std::set<std::pair<int, int>>{{0, 3}}));
    }
}

TEST(SxWorkerPool, NestedLoopsAndLoopsFromSeveralThreadsFinish)
{
    const ThreadCountRestorer restore;
    sxSetWorkerThreadCount(4);
    std::atomic<long> sum{0};
    sxParallelRows(
        0, 16,
        [&](int from, int to) {
            for (int y = from; y < to; ++y)
                sxParallelRows(
                    0, 100,
                    [&](int a, int b) {
                        for (int x = a; x < b; ++x)
                            sum += x;
                    },
                    10);
        },
        2);
    EXPECT_EQ(sum.load(), 16L * 4950L);

    // Two callers at once: one gets the pool, the other runs its bands alone.
    std::atomic<long> total{0};
    auto loop = [&] {
        for (int i = 0; i < 50; ++i)
            sxParallelPixelRows(0, 64, 4096, [&](int from, int to) { total += to - from; });
    };
    std::thread other(loop);
    loop();
    other.join();
    EXPECT_EQ(total.load(), 2L * 50L * 64L);
}

// Loops that wait for the pool: two callers at once both get the pool's
// threads, one after the other, instead of one of them running alone.
TEST(SxWorkerPool, WaitingLoopsBothUseThePool)
{
    const ThreadCountRestorer restore;
    sxSetWorkerThreadCount(4);
    struct Loop
    {
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::atomic<int> rows{0};

        void run()
        {
            sxParallelRowsWaiting(
                0, 24,
                [this](int from, int to) {
                    {
                        const std::lock_guard<std::mutex> lock(mutex);
                        threads.insert(std::this_thread::get_id());
                    }
                    rows += to - from;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                },
                1);
        }
    } first, second;
    std::thread other([&] { first.run(); });
    second.run();
    other.join();
    EXPECT_EQ(first.rows.load(), 24);
    EXPECT_EQ(second.rows.load(), 24);
    EXPECT_GT(first.threads.size(), 1u);
    EXPECT_GT(second.threads.size(), 1u);
}
