// The ordered decode pool under the parallel texture loader: bounded threads, finishes in start order on the
// calling thread, the fallback to the calling thread when no worker starts.
#include "Engine/Resources/KROTextureLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

using namespace KRO;

namespace
{

// What the decode and finish callbacks leave behind for the checks. Decodes run on several threads
// at once, so mMutex guards mDecoded and mDecodeThreads, while the two counters are atomic and
// need no lock. The callbacks hold it by reference, so it must outlive the pool call.
struct Record
{
    std::mutex mMutex;
    std::vector<size_t> mDecoded;
    std::set<std::thread::id> mDecodeThreads;
    std::vector<size_t> mFinished;
    std::atomic<int> mRunning{0};
    std::atomic<int> mMostAtOnce{0};
};

// Each decode takes longer the earlier its job, so later jobs finish decoding first: the finishes must still
// come in index order.
std::function<void(size_t)> SlowEarlyDecode(Record& record, size_t count)
{
    return [&record, count](size_t i)
    {
        // The increment returns the new value, so `now` counts this decode too.
        const int now = ++record.mRunning;
        int seen = record.mMostAtOnce.load();
        // Raises the maximum without a lock. A failed exchange loads the current value into
        // `seen`: with now = 3 and seen = 1, another thread storing 2 leads to a second try, and
        // one storing 4 ends the loop.
        while (now > seen && !record.mMostAtOnce.compare_exchange_weak(seen, now))
        {
        }
        // With 12 jobs, job 0 sleeps 24 ms and job 11 only 2 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * (count - i)));
        {
            std::lock_guard<std::mutex> lock(record.mMutex);
            record.mDecoded.push_back(i);
            record.mDecodeThreads.insert(std::this_thread::get_id());
        }
        --record.mRunning;
    };
}

} // namespace

TEST(DecodePool, FinishesEveryJobInIndexOrderOnTheCallingThread)
{
    constexpr size_t kJobs = 12;
    Record record;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<size_t> decodedBeforeFinish(kJobs, 0);
    const size_t workers = RunOrderedDecodePool(
        kJobs, 4, SlowEarlyDecode(record, kJobs),
        [&](size_t i)
        {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            // Workers may still be adding to mDecoded while an earlier job is being finished, so
            // even the calling thread has to lock before it searches.
            std::lock_guard<std::mutex> lock(record.mMutex);
            // Job i has been decoded before it is finished.
            EXPECT_NE(std::find(record.mDecoded.begin(), record.mDecoded.end(), i), record.mDecoded.end()) << i;
            record.mFinished.push_back(i);
        });
    EXPECT_EQ(workers, 4u);
    std::vector<size_t> expected(kJobs);
    for (size_t i = 0; i < kJobs; ++i)
        expected[i] = i;
    EXPECT_EQ(record.mFinished, expected);
    EXPECT_EQ(record.mDecoded.size(), kJobs);
    EXPECT_EQ(record.mDecodeThreads.count(caller), 0u) << "the calling thread decoded although workers ran";
}

TEST(DecodePool, NeverRunsMoreThreadsThanAskedOrThanJobs)
{
    struct Case
    {
        size_t mJobs;
        // 0 sets no bound of its own; the core count is the limit then.
        size_t mMaxWorkers;
        size_t mExpectedWorkers;
    };
    const size_t cores = CoreCount();
    // The worker count is the smallest of the jobs and the bound: 8 jobs with a bound of 3 give 3,
    // and 2 jobs with a bound of 6 give 2. With 0 as the bound, 64 jobs give one worker per core,
    // up to 64.
    const Case cases[] = {
        {8, 3, 3},
        {2, 6, 2},
        {1, 0, 1},
        {64, 0, std::min<size_t>(cores, 64)},
    };
    for (const Case& c : cases)
    {
        Record record;
        const size_t workers =
            RunOrderedDecodePool(c.mJobs, c.mMaxWorkers, SlowEarlyDecode(record, c.mJobs), [](size_t) {});
        EXPECT_EQ(workers, c.mExpectedWorkers) << c.mJobs << " jobs, at most " << c.mMaxWorkers;
        // An upper limit, not an equality: the scheduler need not let all workers decode at the
        // same moment.
        EXPECT_LE(static_cast<size_t>(record.mMostAtOnce.load()), c.mExpectedWorkers);
        EXPECT_EQ(record.mDecoded.size(), c.mJobs);
    }
}

TEST(DecodePool, NoJobsStartNoThread)
{
    int starts = 0;
    // This starter would really launch a thread, so a pool that asked for one would be counted and
    // not just fail.
    WorkerStarter counting = [&](std::thread& thread, std::function<void()> work)
    {
        ++starts;
        thread = std::thread(std::move(work));
        return true;
    };
    EXPECT_EQ(RunOrderedDecodePool(
                  0, 4, [](size_t) { FAIL(); }, [](size_t) { FAIL(); }, counting),
              0u);
    EXPECT_EQ(starts, 0);
}

TEST(DecodePool, DecodesOnTheCallingThreadWhenNoThreadCanStart)
{
    constexpr size_t kJobs = 5;
    const std::thread::id caller = std::this_thread::get_id();
    // Needs no lock, since decodes and finishes all run on the calling thread here.
    std::vector<std::string> steps;
    WorkerStarter refusing = [](std::thread&, std::function<void()>) { return false; };
    const size_t workers = RunOrderedDecodePool(
        kJobs, 4,
        [&](size_t i)
        {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            steps.push_back("d" + std::to_string(i));
        },
        [&](size_t i) { steps.push_back("f" + std::to_string(i)); }, refusing);
    EXPECT_EQ(workers, 0u);
    // Each job is finished right after its own decode, before the next one is decoded, so the
    // fallback never holds more than one decoded job.
    EXPECT_EQ(steps, (std::vector<std::string>{"d0", "f0", "d1", "f1", "d2", "f2", "d3", "f3", "d4", "f4"}));
}

TEST(DecodePool, TheThreadsThatStartedDoAllTheWorkWhenLaterOnesAreRefused)
{
    constexpr size_t kJobs = 9;
    int starts = 0;
    // The platform gives two threads, then refuses as std::thread would: by throwing.
    WorkerStarter twoThenRefuse = [&](std::thread& thread, std::function<void()> work)
    {
        // The first two calls start a thread and the third is turned down, so the pool goes on
        // with 2 of the 6 workers it was allowed.
        if (++starts > 2)
            return false;
        thread = std::thread(std::move(work));
        return true;
    };
    Record record;
    std::vector<size_t> finished;
    const size_t workers = RunOrderedDecodePool(
        kJobs, 6, SlowEarlyDecode(record, kJobs), [&](size_t i) { finished.push_back(i); }, twoThenRefuse);
    EXPECT_EQ(workers, 2u);
    EXPECT_EQ(finished.size(), kJobs);
    EXPECT_TRUE(std::is_sorted(finished.begin(), finished.end()));
    // One running worker is enough to keep the calling thread from decoding; the fallback is for
    // no worker at all.
    EXPECT_EQ(record.mDecodeThreads.count(std::this_thread::get_id()), 0u);
}

TEST(DecodePool, ADecodeThatThrowsStillCountsAsDone)
{
    std::vector<size_t> finished;
    // The 0 pass refuses every thread, so the throw happens on the calling thread. It passes 2 as
    // the bound, as 0 would mean the core count. The 3 pass hands over an empty starter, which
    // leaves the starting of threads to the pool, and there the throw happens on a worker.
    for (size_t workers : {size_t(0), size_t(3)})
    {
        finished.clear();
        WorkerStarter refusing = [](std::thread&, std::function<void()>) { return false; };
        RunOrderedDecodePool(
            4, workers == 0 ? 2 : workers,
            [](size_t i)
            {
                if (i == 1)
                    throw std::runtime_error("bad image");
            },
            [&](size_t i) { finished.push_back(i); }, workers == 0 ? refusing : WorkerStarter());
        // Job 1 is finished although its decode threw. A pool that waited for its success would
        // never get to jobs 2 and 3.
        EXPECT_EQ(finished, (std::vector<size_t>{0, 1, 2, 3})) << workers << " workers";
    }
}

TEST(DecodePool, CoreCountIsAtLeastOne)
{
    // The case of 64 jobs without a bound above relies on this: a count of 0 would leave no worker
    // to expect.
    EXPECT_GE(CoreCount(), 1u);
}
