/*
 * Tests the host threading layer on Linux. It covers NativeThread priorities mapped onto nice
 * values and a thread wait that several callers may share. It also covers Event in manual and
 * automatic reset modes, a recursive CriticalSection used with std::lock_guard, and interlocked
 * counters. A NamedMutex is checked to exclude other processes and other threads while staying
 * recursive for its owner, and the tick count is checked against monotonic_ms.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "host/core/tick_count.h"
#include "host/threads/critical_section.h"
#include "host/threads/event.h"
#include "host/threads/interlocked.h"
#include "host/threads/named_mutex.h"
#include "host/threads/native_thread.h"

using namespace host;
using namespace std::chrono_literals;

TEST(Threads, PrioritiesMapOntoNiceValuesWithoutFailing) {
    struct Case {
        ThreadPriority level;
        int nice;
    } cases[] = {{ThreadPriority::lowest, 10},
                 {ThreadPriority::below_normal, 5},
                 {ThreadPriority::normal, 0}};
    for (const auto& c : cases) {
        Event go(true);
        std::atomic<int> seen{-100};
        // The thread blocks on go until set_priority has been applied, then reads its own nice
        // value through its kernel thread id: lowest gives 10, below_normal 5 and normal 0.
        auto t = NativeThread::start([&] {
            go.wait();
            seen = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        });
        EXPECT_TRUE(t->set_priority(c.level));
        go.set();
        ASSERT_TRUE(t->wait(5000));
        EXPECT_EQ(seen.load(), c.nice);
    }
    // Raising may be refused by the system; it must not fail, and the thread runs.
    auto t = NativeThread::start([] {});
    EXPECT_TRUE(t->set_priority(ThreadPriority::highest));
    EXPECT_TRUE(t->wait(5000));
}

TEST(Threads, SeveralWaitersOnOneThreadAllReturn) {
    for (int round = 0; round < 20; ++round) {
        Event go(true);
        // Four threads wait on the same thread at once, and each must get true.
        auto t = NativeThread::start([&] { go.wait(); });
        std::vector<std::thread> waiters;
        std::atomic<int> returned{0};
        for (int i = 0; i < 4; ++i)
            waiters.emplace_back([&] { returned += t->wait(5000) ? 1 : 0; });
        go.set();
        for (auto& w : waiters) w.join();
        EXPECT_EQ(returned.load(), 4);  // the thread is joined once, not once per waiter
    }
}

TEST(Threads, EventsResetManuallyOrByThemselves) {
    Event manual(true), automatic(false);
    // A manual event stays set through any number of waits until reset; an automatic one lets one
    // wait through per set.
    EXPECT_FALSE(manual.wait(0));
    manual.set();
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(manual.wait(0));
    manual.reset();
    EXPECT_FALSE(manual.wait(10));

    automatic.set();
    EXPECT_TRUE(automatic.wait(0));
    EXPECT_FALSE(automatic.wait(0));
    // Sets the event after 20 ms, so the 5 s wait returns on the signal rather than the timeout.
    auto t = std::thread([&] {
        std::this_thread::sleep_for(20ms);
        automatic.set();
    });
    EXPECT_TRUE(automatic.wait(5000));
    t.join();
}

TEST(Threads, CriticalSectionsAreRecursiveAndCountersAtomic) {
    CriticalSection cs;
    std::atomic<int32_t> counter{0};
    int plain = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            // The counter is raised outside the lock and plain inside it: two threads times 10000
            // gives 20000 for each.
            interlocked_increment(counter);
            std::lock_guard outer(cs);
            std::lock_guard inner(cs);  // the same thread enters again
            ++plain;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter.load(), 20000);
    EXPECT_EQ(plain, 20000);
    // The decrement returns the new value 19999; the exchange returns the old 19999 and stores 5.
    EXPECT_EQ(interlocked_decrement(counter), 19999);
    EXPECT_EQ(interlocked_exchange(counter, 5), 19999);
}

TEST(Threads, NamedMutexExcludesOtherProcessesAndThreads) {
    NamedMutex mutex(u"SkinnerClass_TestInstance");
    ASSERT_TRUE(mutex.is_valid());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child takes the lock, signals through the pipe, holds it for 300 ms and exits without
    // unlocking.
    if (child == 0) {
        NamedMutex held(u"SkinnerClass_TestInstance");
        held.lock();
        (void)!write(ready[1], "x", 1);
        std::this_thread::sleep_for(300ms);
        _exit(0);  // the lock goes with the process
    }
    char c;
    // Blocks until the child holds the lock, so the 50 ms attempt must fail.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_FALSE(mutex.lock(50));
    const uint64_t start = monotonic_ms();
    EXPECT_TRUE(mutex.lock(5000));
    // The 5 s attempt can succeed only after the child exits, so at least 100 ms have passed.
    EXPECT_GE(monotonic_ms() - start, 100u);
    waitpid(child, nullptr, 0);

    EXPECT_TRUE(mutex.lock(0));  // recursive for its owner
    std::atomic<bool> got{false};
    // A second handle on another thread of the same process cannot take a mutex this thread owns.
    std::thread other([&] {
        NamedMutex same(u"SkinnerClass_TestInstance");
        got = same.lock(50);
    });
    other.join();
    EXPECT_FALSE(got);
    // Two unlocks match the two locks this thread holds, the 5 s one and the recursive one; only
    // then can another thread take it.
    mutex.unlock();
    mutex.unlock();
    std::thread again([&] {
        NamedMutex same(u"SkinnerClass_TestInstance");
        got = same.lock(1000);
    });
    again.join();
    EXPECT_TRUE(got);
    close(ready[0]);
    close(ready[1]);
}

TEST(Threads, NamedMutexClosedOnAnotherThreadIsReleased) {
    auto handle = std::make_unique<NamedMutex>(u"ClosedElsewhere");
    // The owning thread exits without unlocking.
    std::thread owner([&] { ASSERT_TRUE(handle->lock(0)); });
    owner.join();
    handle.reset();  // closed by a thread that never owned it: no hang, no lock left behind
    std::atomic<bool> got{false};
    std::thread next([&] { got = NamedMutex(u"ClosedElsewhere").lock(1000); });
    next.join();
    EXPECT_TRUE(got);
}

TEST(Threads, TickCountIsMonotonicMilliseconds) {
    const uint32_t a = get_tick_count();
    std::this_thread::sleep_for(50ms);
    const uint32_t elapsed = get_tick_count() - a;  // wraps like the device's count
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 1000u);
    // get_tick_count is monotonic_ms cut to 32 bits.
    EXPECT_EQ(get_tick_count() - static_cast<uint32_t>(monotonic_ms()), 0u);
}
