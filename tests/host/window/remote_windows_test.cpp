/*
 * Runs the same test binary a second time as a helper process and exchanges window messages with
 * it. The parent sets TL_REMOTE_HELPER to a temp folder, spawns itself with a filter for Helper,
 * then polls the top-level windows until the helper's window appears. Helper registers a class,
 * creates a top-level window and pumps messages for up to ten seconds. When WM_COPYDATA arrives,
 * the helper keeps the text, quits its loop and writes the text to received.txt in that folder,
 * which the parent reads after the helper exits. The variable is removed in the parent right after
 * spawning, so a Helper run inside the parent skips.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "host/core/environment.h"
#include "host/core/text.h"
#include "host/core/tick_count.h"
#include "host/fs/module.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "support/temp_dir.h"

extern char** environ;

using namespace host;

namespace {

// Filled by receiver_proc and read only after the message loop ends.
std::u16string received;

LResult receiver_proc(Hwnd h, uint32_t m, WParam w, LParam l) {
    if (m == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const CopyData*>(l);
        // size counts bytes, so it is halved to get UTF-16 units: the 18-character text arrives
        // with size 36 and gives 18 units.
        received.assign(static_cast<const char16_t*>(copy->data), copy->size / 2);
        // Ends the helper's loop so it writes the file and exits, which the parent waits for.
        post_quit_message(0);
        // The parent expects exactly 77 back from its send.
        return 77;
    }
    // Answers with the sum of both numbers: wparam 2 and lparam 3 give 5.
    if (m == WM_USER + 1) return static_cast<LResult>(w) + l;
    return def_window_proc(h, m, w, l);
}

}  // namespace

// Runs only as the second process of the test below.
TEST(RemoteWindows, Helper) {
    const char* folder = std::getenv("TL_REMOTE_HELPER");
    if (!folder)
        GTEST_SKIP() << "runs as the second process of RemoteWindows.SendCopyDataToAnotherProcess";
    setenv("TUNELATHE_TEMP", folder, 1);
    register_class({u"SkinnerClass_RemoteTest", 0, &receiver_proc});
    WindowCreate c;
    c.class_name = u"SkinnerClass_RemoteTest";
    c.title = u"Tunelathe";
    ASSERT_FALSE(is_null(create_window(c)));
    Message m;
    // The deadline ends the helper even if WM_COPYDATA never arrives, so the parent's waitpid
    // cannot hang.
    const uint64_t end = monotonic_ms() + 10000;
    while (monotonic_ms() < end) {
        // With nothing queued it waits up to 50 ms for a message instead of spinning.
        if (!peek_message(m, kNoWindow, 0, 0, PM_REMOVE)) {
            wait_message(50);
            continue;
        }
        if (m.message == WM_QUIT) break;
        dispatch_message(m);
    }
    // Written even when nothing arrived; the empty text then fails the parent's comparison.
    testing_support::write_file(std::filesystem::path(folder) / "received.txt",
                                utf16_to_utf8(received));
}

TEST(RemoteWindows, SendCopyDataToAnotherProcess) {
    testing_support::IsolatedHome home;
    const std::string exe = module_host_path().string();
    std::string filter = "--gtest_filter=RemoteWindows.Helper";
    // The child sees only Helper through the gtest filter, so it runs no other test.
    char* argv[] = {const_cast<char*>(exe.c_str()), filter.data(), nullptr};
    // Set before posix_spawn because the child takes the environment from environ.
    setenv("TL_REMOTE_HELPER", home.temp().c_str(), 1);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, environ), 0);
    unsetenv("TL_REMOTE_HELPER");

    Hwnd found = kNoWindow;
    // Up to 200 tries 25 ms apart, about five seconds, for the helper to create its window.
    for (int i = 0; i < 200 && is_null(found); ++i) {
        enum_windows([&](Hwnd h) {
            // Returning true keeps enumerating past windows of other classes and past child
            // windows.
            if (get_class_name(h) != u"SkinnerClass_RemoteTest" || !is_null(get_parent(h)))
                return true;
            found = h;
            return false;
        });
        if (is_null(found)) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_FALSE(is_null(found));
    EXPECT_EQ(get_window_text(found), u"Tunelathe");
    // A pointer means nothing in another process: refused, never dereferenced there.
    EXPECT_EQ(send_message(found, WM_SETTEXT, 0, LParam{1}), 0);
    EXPECT_EQ(send_message(found, WM_USER + 1, 2, 3), 5);  // plain numbers still travel
    const std::u16string text = u"%CommandLineEmpty%";
    CopyData copy{0, static_cast<uint32_t>(text.size() * 2), text.data()};
    EXPECT_EQ(send_message(found, WM_COPYDATA, 0, reinterpret_cast<LParam>(&copy)), 77);
    int status = 0;
    // The helper exits only after writing received.txt, so the file is complete once this returns.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testing_support::read_file(home.temp() / "received.txt"), "%CommandLineEmpty%");
    // The handle still names the helper's window, which ended with its process.
    EXPECT_EQ(send_message(found, WM_COPYDATA, 0, reinterpret_cast<LParam>(&copy)), 0);  // gone
}
