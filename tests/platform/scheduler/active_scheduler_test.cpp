/*
 * Checks the active scheduler and its timers on the host message loop. Constructing an
 * ActiveScheduler makes it the instance and gives it a window; set_active marks an object's
 * request as pending, and notify, from any thread, completes it and gets the scheduler's window a
 * message. Dispatching that message runs every completed object in one pass. Timers share one
 * platform timer armed for the shortest pending delay. Misuse cases run in forked children, whose
 * fatal report is read back from the log file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <regex>
#include <thread>

#include "host/core/text.h"
#include "host/core/tick_count.h"
#include "host/fs/device_path.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/scheduler/active_scheduler.h"
#include "platform/scheduler/timer.h"
#include "platform/services/log.h"
#include "platform/services/registry.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;

namespace {

// Runs the message loop until done() or the time limit.
void run_loop_until(const std::function<bool()>& done, int limit_ms = 3000) {
    // The deadline stops the loop even if done() never turns true.
    const uint64_t end = host::monotonic_ms() + static_cast<uint64_t>(limit_ms);
    host::Message m;
    while (!done() && host::monotonic_ms() < end) {
        if (host::peek_message(m, host::kNoWindow, 0, 0, host::PM_REMOVE)) {
            host::dispatch_message(m);
        } else {
            // With nothing queued it waits up to 10 ms instead of spinning.
            host::wait_message(10);
        }
    }
}

class Recorded : public platform::Active {
public:
    Recorded(std::vector<char>& log, char name) : log_(log), name_(name) {}
    void run() override { log_.push_back(name_); }
    // Aborting completes the request at once, so cancel can finish without waiting.
    void abort_request() override { platform::notify(this); }

private:
    std::vector<char>& log_;
    char name_;
};

class Counting : public platform::TimerListener {
public:
    int expired = 0;
    // Time of the last expiry, checked against the delay.
    uint64_t at = 0;
    void timer_expired(platform::Timer*) override {
        ++expired;
        at = host::monotonic_ms();
    }
};

}  // namespace

TEST(ActiveScheduler, NotifiedObjectsRunInOrderWithinOnePass) {
    platform::ActiveScheduler scheduler;
    // Constructing the scheduler makes it the instance.
    EXPECT_EQ(platform::ActiveScheduler::instance(), &scheduler);
    EXPECT_EQ(host::get_class_name(scheduler.window()), u"CActiveTunelathe");
    std::vector<char> log;
    Recorded a(log, 'A'), b(log, 'B');
    a.set_active();
    b.set_active();
    // Both set_active calls count as pending requests.
    EXPECT_EQ(scheduler.active_count(), 2);
    std::thread other([&] { platform::notify(&a); });  // completions may come from any thread
    other.join();
    platform::notify(&b);

    host::Message m;
    ASSERT_TRUE(host::get_message(m));
    EXPECT_EQ(m.message, 0x0405u);
    host::dispatch_message(m);
    // The first dispatched message ran both completed objects.
    EXPECT_EQ(log, (std::vector<char>{'A', 'B'}));  // one pass ran both
    EXPECT_FALSE(a.is_active());
    EXPECT_EQ(scheduler.active_count(), 0);
    // Dispatches whatever the second notify left queued for about 20 ms.
    run_loop_until([] { return false; }, 20);  // the second message finds nothing to do
    EXPECT_EQ(log.size(), 2u);
}

TEST(ActiveScheduler, CancelledRequestsNeverRun) {
    platform::ActiveScheduler scheduler;
    std::vector<char> log;
    Recorded a(log, 'A'), b(log, 'B');
    a.set_active();
    b.set_active();
    // Only b is completed; a is still pending when it is cancelled.
    platform::notify(&b);
    a.cancel();  // its abort completes it; cancel takes it out before it runs
    EXPECT_FALSE(a.is_active());
    // Runs the loop until b's run adds to the log, so a would have run by now had it not been
    // cancelled.
    run_loop_until([&] { return !log.empty(); });
    EXPECT_EQ(log, (std::vector<char>{'B'}));
    a.cancel();  // idle: nothing
}

TEST(Timer, AZeroDelayRunsFromTheLoopNeverInsideAfter) {
    platform::ActiveScheduler scheduler;
    Counting listener;
    platform::Timer timer(&listener);
    // A zero delay does not call the listener before after returns; the timer stays active until
    // the loop runs it.
    timer.after(0);
    EXPECT_EQ(listener.expired, 0);
    EXPECT_TRUE(timer.is_active());
    run_loop_until([&] { return listener.expired > 0; });
    EXPECT_EQ(listener.expired, 1);
    EXPECT_FALSE(timer.is_active());
}

TEST(Timer, RestartingAPendingTimerFiresItOnce) {
    platform::ActiveScheduler scheduler;
    Counting listener;
    platform::Timer timer(&listener);
    const uint64_t start = host::monotonic_ms();
    timer.after(0.05);
    // The second call replaces the pending 50 ms delay with 100 ms, so one expiry comes at least
    // 95 ms after start.
    timer.after(0.1);
    run_loop_until([&] { return listener.expired > 0; });
    // Runs 150 ms more to catch a second expiry from the replaced delay.
    run_loop_until([] { return false; }, 150);
    EXPECT_EQ(listener.expired, 1);
    EXPECT_GE(listener.at - start, 95u);
}

TEST(Timer, CancellingAPendingTimerReturnsAtOnceAndNeverCallsIt) {
    platform::ActiveScheduler scheduler;
    Counting listener;
    platform::Timer timer(&listener);
    timer.after(0.05);
    const uint64_t start = host::monotonic_ms();
    timer.cancel();
    EXPECT_LT(host::monotonic_ms() - start, 200u);  // no waiting for the delay
    EXPECT_FALSE(timer.is_active());
    run_loop_until([] { return false; }, 100);
    EXPECT_EQ(listener.expired, 0);
    // Zero armed period: no platform timer is left armed after the cancel.
    EXPECT_EQ(scheduler.armed_period(), 0u);
}

TEST(Timer, OnePlatformTimerArmedForTheShortestDelay) {
    platform::ActiveScheduler scheduler;
    Counting slow_listener, fast_listener;
    platform::Timer slow(&slow_listener), fast(&fast_listener);
    // The delays are seconds: 0.5 and 0.2 give 500 and 200 ms, and the armed period follows the
    // shorter, up to 5 ms less for time already passed.
    slow.after(0.5);
    fast.after(0.2);
    EXPECT_GE(scheduler.armed_period(), 195u);
    EXPECT_LE(scheduler.armed_period(), 200u);
    run_loop_until([&] { return fast_listener.expired > 0; });
    EXPECT_EQ(slow_listener.expired, 0);
    // After the 200 ms timer fires, the armed period is what is left of the 500 ms one, about 300
    // ms.
    EXPECT_GE(scheduler.armed_period(), 100u);  // the rest of the other one
    EXPECT_LE(scheduler.armed_period(), 300u);
    run_loop_until([&] { return slow_listener.expired > 0; });
    // With no timer pending, nothing is armed.
    EXPECT_EQ(scheduler.armed_period(), 0u);

    platform::Timer far(&slow_listener);
    far.after(10000);  // 10,000,000 ms never arms it
    EXPECT_EQ(scheduler.armed_period(), 0u);
    far.cancel();
}

// Each misuse ends the process with the fatal report's line in the log.
TEST(ActiveScheduler, MisuseIsAFatalReport) {
    // Each case is the code that misuses the scheduler, and a pattern for the whole report line it
    // must write.
    struct Case {
        std::function<void()> misuse;
        std::string line;
    } cases[] = {
        {[] {
             platform::ActiveScheduler s;
             std::vector<char> log;
             Recorded* a = new Recorded(log, 'A');
             a->set_active();
             // The second set_active on a pending object.
             a->set_active();
         },
         "Object [0-9]+ is already active @ ActiveScheduler::set_active\\(\\)"},
        {[] {
             platform::ActiveScheduler s;
             std::vector<char> log;
             Recorded a(log, 'A');
             // A notify with no pending request.
             platform::notify(&a);
         },
         "Active object [0-9]+ is not active @ ActiveScheduler::notify\\(\\)"},
        {[] {
             platform::ActiveScheduler s;
             std::vector<char> log;
             Recorded a(log, 'A');
             // a is destroyed while still pending when the lambda returns.
             a.set_active();
         },
         "Active object [0-9]+ is already active @ Active::~Active\\(\\)"},
        {[] {
             auto* s = new platform::ActiveScheduler;
             std::vector<char> log;
             auto* a = new Recorded(log, 'A');
             a->set_active();
             // The scheduler is deleted while a's request is still pending.
             delete s;
         },
         "Some active objects still live while scheduler is terminating active_counter=1 @ "},
    };
    testing_support::IsolatedHome home;
    // Sets the Log value to 1 so the fatal report is written to the log file.
    platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", 1);
    for (const auto& c : cases) {
        // Each misuse ends a forked child, so the test process keeps running.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            c.misuse();
            // Reached only if the misuse did not end the process; exit 0 then fails the exit-code
            // check.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), platform::kFatalErrorExitCode) << c.line;
        const std::string bytes =
            testing_support::read_file(host::to_host_path(platform::log_file_path()));
        std::string text;
        // Skips the first two bytes and keeps the first byte of each two-byte unit, enough for the
        // ASCII of the report; an odd last byte is ignored.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
        // regex_match needs the whole text to be the single report line.
        EXPECT_TRUE(std::regex_match(text, std::regex("Gluck: " + c.line + "\n"))) << text;
    }
    platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", 0);
    platform::get_log();
}
