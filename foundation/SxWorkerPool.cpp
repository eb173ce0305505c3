/*
 * Splits a row loop into bands and shares them between the calling thread and a set of sleeping
 * workers. runRows decides whether a loop gets the pool, builds a Job on its own stack and hands
 * it to WorkerPool::run, which wakes the workers, takes bands itself and returns once no thread
 * still uses the Job. poolMutex is held throughout a pooled loop or a resize, while the pool's own
 * mutex guards the fields that hand a Job over.
 */
#include "foundation/SxWorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// True while this thread runs a band of a pooled Job. runRows then keeps a nested loop off
// poolMutex, which the outer loop holds until this very band ends.
thread_local bool insideBand = false;

int coreCount() noexcept
{
    // The standard lets hardware_concurrency return 0 when the count is unknown.
    return (int) std::max(1u, std::thread::hardware_concurrency());
}

// One loop handed to the workers: bands are taken from a shared counter.
struct Job
{
    const std::function<void(int, int)>* body = nullptr;
    int first = 0;
    int end = 0;
    int rowsPerBand = 1;
    int bands = 0;
    std::atomic<int> nextBand{0};
    std::atomic<int> bandsLeft{0};

    // Runs bands until none is left; true when this call finished the last.
    bool runBands()
    {
        bool finishedLast = false;
        // Each fetch_add claims a different band, so no band runs twice. Rows 10 to 45 in bands of
        // 16 give 10-26, 26-42 and 42-45.
        for (int band = nextBand.fetch_add(1); band < bands; band = nextBand.fetch_add(1))
        {
            const int from = first + band * rowsPerBand;
            const int to = std::min(end, from + rowsPerBand);
            insideBand = true;
            (*body)(from, to);
            insideBand = false;
            if (bandsLeft.fetch_sub(1) == 1)
                finishedLast = true;
        }
        return finishedLast;
    }
};

class WorkerPool
{
public:
    explicit WorkerPool(int threads) { start(threads); }
    ~WorkerPool() { stop(); }

    int threadCount() const noexcept { return (int) workers.size() + 1; }

    void resize(int threads)
    {
        stop();
        start(threads);
    }

    void run(Job& job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            current = &job;
            ++generation;
        }
        wake.notify_all();
        job.runBands();
        std::unique_lock<std::mutex> lock(mutex);
        // Waiting for the bands alone is not enough: a worker that found none left may still be
        // reading the Job, which dies when runRows returns.
        done.wait(lock, [&] { return job.bandsLeft.load() == 0 && busy == 0; });
        current = nullptr;
    }

private:
    void start(int threads)
    {
        quitting = false;
        // Starts at 1 because the caller is one of the threads: 4 threads mean 3 workers.
        for (int i = 1; i < threads; ++i)
            workers.emplace_back([this] { work(); });
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        for (auto& worker : workers)
            worker.join();
        workers.clear();
    }

    void work()
    {
        unsigned seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;)
        {
            // The generation keeps a worker from rejoining a loop it has already left, and a null
            // current keeps late wakers asleep between loops.
            wake.wait(lock, [&] { return quitting || (current != nullptr && generation != seen); });
            if (quitting)
                return;
            seen = generation;
            Job* job = current;
            // Counted under the same lock that read current, so run cannot return between the two.
            ++busy;
            lock.unlock();
            job->runBands();
            lock.lock();
            --busy;
            if (busy == 0)
                done.notify_all();
        }
    }

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    Job* current = nullptr;
    unsigned generation = 0;
    int busy = 0;
    bool quitting = false;
};

std::mutex poolMutex; // one loop at a time uses the pool; others run alone
int wantedThreads = 0;

WorkerPool& pool()
{
    static WorkerPool instance(coreCount());
    return instance;
}
} // namespace

namespace
{
void runRows(int first, int end, const std::function<void(int, int)>& body, int rowsPerBand, bool waitForPool)
{
    if (end <= first)
        return;
    rowsPerBand = std::max(1, rowsPerBand);
    const int bands = (end - first + rowsPerBand - 1) / rowsPerBand;
    std::unique_lock<std::mutex> lock(poolMutex, std::defer_lock);
    // The order matters: short or nested loops stop before the mutex is touched.
    const bool havePool = bands >= 2 && !insideBand && (waitForPool ? (lock.lock(), true) : lock.try_lock());
    if (!havePool || pool().threadCount() < 2)
    {
        // The same bands in order on this thread.
        for (int from = first; from < end; from += rowsPerBand)
            body(from, std::min(end, from + rowsPerBand));
        return;
    }
    Job job;
    job.body = &body;
    job.first = first;
    job.end = end;
    job.rowsPerBand = rowsPerBand;
    job.bands = bands;
    job.bandsLeft = bands;
    pool().run(job);
}
} // namespace

void sxParallelRows(int first, int end, const std::function<void(int, int)>& body, int rowsPerBand)
{
    runRows(first, end, body, rowsPerBand, false);
}

void sxParallelRowsWaiting(int first, int end, const std::function<void(int, int)>& body, int rowsPerBand)
{
    runRows(first, end, body, rowsPerBand, true);
}

void sxParallelPixelRows(int first, int end, int pixelsPerRow, const std::function<void(int, int)>& body)
{
    // 1000 pixels a row give bands of 65 rows; rows wider than 65536 pixels get one band each.
    const int rows = std::max(1, 65536 / std::max(1, pixelsPerRow));
    sxParallelRows(first, end, body, rows);
}

int sxGetWorkerThreadCount() noexcept
{
    std::lock_guard<std::mutex> lock(poolMutex);
    return pool().threadCount();
}

void sxSetWorkerThreadCount(int threads)
{
    // Waits for a pooled loop to finish before the workers are joined and replaced.
    std::lock_guard<std::mutex> lock(poolMutex);
    wantedThreads = threads > 0 ? threads : coreCount();
    if (pool().threadCount() != wantedThreads)
        pool().resize(wantedThreads);
}
