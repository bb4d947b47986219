/*
 * Tests WindowHook chains on a host window. install_hook puts each hook in front of the window's
 * procedure, and a message reaches the newest hook first, then each older one. The original
 * procedure sees it only if no hook marked it handled. Removing the last hook restores the
 * original procedure, and destroying the window detaches every hook after each has seen
 * WM_DESTROY.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/window_hook.h"

using namespace host;

namespace {

// Shared record of which procedure saw WM_USER or WM_DESTROY, in order; each test clears it before
// sending.
std::vector<std::string> calls;

LResult original_proc(Hwnd h, uint32_t m, WParam w, LParam l) {
    if (m == WM_USER) calls.push_back("original");
    // Answers WM_USER with 7, so a test can tell when the original procedure produced the result.
    return m == WM_USER ? 7 : def_window_proc(h, m, w, l);
}

class NamedHook : public platform::WindowHook {
public:
    NamedHook(std::string name, bool handles, LResult result = 0)
        : name_(std::move(name)), handles_(handles), result_(result) {}
    // Hooks return 0 for every other message without recording it. Clearing not_handled marks the
    // message as handled.
    LResult window_proc(uint32_t m, WParam, LParam, bool& not_handled) override {
        if (m != WM_USER && m != WM_DESTROY) return 0;
        calls.push_back(name_);
        if (handles_) not_handled = false;
        return result_;
    }

private:
    std::string name_;
    bool handles_;
    LResult result_;
};

Hwnd make_window() {
    register_class({u"HookTest", 0, &original_proc});
    WindowCreate c;
    c.class_name = u"HookTest";
    return create_window(c);
}

}  // namespace

TEST(WindowHook, WatchersSeeMessagesLastInstalledFirst) {
    Hwnd w = make_window();
    calls.clear();
    {
        // The hooks are destroyed at the closing brace, and their destruction removes them from
        // the window.
        NamedHook first("first", false), second("second", false);
        platform::install_hook(&first, w);
        platform::install_hook(&second, w);
        EXPECT_EQ(send_message(w, WM_USER, 0, 0), 7);
        EXPECT_EQ(calls, (std::vector<std::string>{"second", "first", "original"}));
    }
    // The last hook removed gives the window its procedure back.
    EXPECT_EQ(get_window_proc(w), &original_proc);
    calls.clear();
    send_message(w, WM_USER, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"original"}));
    destroy_window(w);
}

TEST(WindowHook, TheEarliestHandlingHookDecides) {
    Hwnd w = make_window();
    NamedHook a("a", true, 1), b("b", true, 2), watcher("watcher", false);
    platform::install_hook(&a, w);
    platform::install_hook(&b, w);
    platform::install_hook(&watcher, w);
    calls.clear();
    // Every hook runs even after one handles the message, and the original is skipped. The result
    // is a's 1, from the earliest installed handler, not b's 2.
    EXPECT_EQ(send_message(w, WM_USER, 0, 0), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"watcher", "b", "a"}));  // every hook, no original
    destroy_window(w);
}

TEST(WindowHook, DestroyRemovesEveryHook) {
    Hwnd w = make_window();
    NamedHook a("a", false), b("b", false);
    platform::install_hook(&a, w);
    platform::install_hook(&b, w);
    calls.clear();
    destroy_window(w);
    // Destroying the window sends WM_DESTROY to the hooks newest first, and afterwards each hook's
    // window() is null.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(is_null(a.window()));
    EXPECT_TRUE(is_null(b.window()));
}
