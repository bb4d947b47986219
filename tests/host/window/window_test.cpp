/*
 * Checks window creation, destruction, the default procedure, focus and capture notices, and
 * refused creation, using the recording window class. SetUp first handles every queued message and
 * then empties the log, so each test's record starts with only its own messages. Tests that care
 * about a particular step clear the log again just before it.
 */
#include <gtest/gtest.h>

#include "window_fixture.h"

using namespace host;

class Windows : public testing::Test {
protected:
    void SetUp() override {
        // Pumping before clearing keeps messages left by an earlier test out of this test's log.
        pump();
        RecordingWindows::clear();
    }
    // Constructing the fixture registers the Recording class before each test.
    RecordingWindows windows;
};

TEST_F(Windows, CreateGivesPropertiesAndDestroyTakesTheTree) {
    Hwnd top = windows.create(kNoWindow, 0, u"Top");
    Hwnd child = windows.create(top, 0);
    ASSERT_FALSE(is_null(top));
    EXPECT_EQ(get_class_name(top), u"Recording");
    EXPECT_EQ(get_window_text(top), u"Top");
    EXPECT_EQ(get_parent(child), top);
    EXPECT_EQ(window_thread(top), current_thread_id());
    // Finds the window although the class name is given in capitals.
    EXPECT_EQ(find_window(u"RECORDING", nullptr), top);

    std::vector<Hwnd> listed;
    enum_windows([&](Hwnd h) {
        listed.push_back(h);
        return true;
    });
    EXPECT_NE(std::find(listed.begin(), listed.end(), top), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), child), listed.end());  // not top-level

    // Clearing here leaves only the messages sent by the destroy in the log.
    RecordingWindows::clear();
    EXPECT_TRUE(destroy_window(top));
    auto seen = RecordingWindows::seen();
    // Two entries: the parent gets WM_DESTROY before its child.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, top);
    EXPECT_EQ(seen[0].message, WM_DESTROY);
    EXPECT_EQ(seen[1].hwnd, child);
    EXPECT_FALSE(is_window(child));
    // Posting to a destroyed handle fails.
    EXPECT_FALSE(post_message(top, WM_USER, 0, 0));

    Hwnd next = windows.create();
    EXPECT_NE(next, top);  // handles are never reused
    EXPECT_NE(next, child);
    destroy_window(next);
}

TEST_F(Windows, DefaultProcedureClosesAndSetsText) {
    Hwnd w = windows.create();
    send_message(w, WM_SETTEXT, 0, reinterpret_cast<LParam>(u"Title"));
    EXPECT_EQ(get_window_text(w), u"Title");
    char16_t buffer[4];
    // A buffer of 4 holds three characters and the terminator, so 3 characters are copied and 3 is
    // returned.
    EXPECT_EQ(send_message(w, WM_GETTEXT, 4, reinterpret_cast<LParam>(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer), u"Tit");
    // The default procedure destroys the window on WM_CLOSE.
    send_message(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(is_window(w));
}

TEST_F(Windows, FocusCaptureAndSizeChangesAreAnnounced) {
    Hwnd a = windows.create(), b = windows.create();
    RecordingWindows::clear();
    set_focus(a);
    set_focus(b);
    EXPECT_EQ(get_focus(), b);
    move_window(b, Rect(5, 5, 30, 40));
    set_capture(a);
    release_capture();
    auto seen = RecordingWindows::seen();
    std::vector<std::pair<Hwnd, uint32_t>> got;
    for (const Seen& s : seen) got.emplace_back(s.hwnd, s.message);
    // Focusing a sends it WM_SETFOCUS; moving focus to b sends a WM_KILLFOCUS before b's
    // WM_SETFOCUS; the move gives WM_MOVE then WM_SIZE. set_capture adds nothing to the log, and
    // releasing the capture sends a WM_CAPTURECHANGED.
    EXPECT_EQ(got, (std::vector<std::pair<Hwnd, uint32_t>>{{a, WM_SETFOCUS},
                                                           {a, WM_KILLFOCUS},
                                                           {b, WM_SETFOCUS},
                                                           {b, WM_MOVE},
                                                           {b, WM_SIZE},
                                                           {a, WM_CAPTURECHANGED}}));
    // The client rectangle starts at 0,0 and keeps the 30 and 40 given to the move.
    EXPECT_EQ(get_client_rect(b), Rect(0, 0, 30, 40));
    destroy_window(a);
    destroy_window(b);
    // Destroying the focused window leaves no window with focus.
    EXPECT_TRUE(is_null(get_focus()));
}

TEST_F(Windows, CreateCanBeRefused) {
    struct Refuse {
        static LResult proc(Hwnd h, uint32_t m, WParam w, LParam l) {
            // Answering -1 to WM_CREATE makes create_window return a null handle.
            return m == WM_CREATE ? -1 : def_window_proc(h, m, w, l);
        }
    };
    register_class({u"Refusing", 0, &Refuse::proc});
    WindowCreate c;
    c.class_name = u"Refusing";
    EXPECT_TRUE(is_null(create_window(c)));
    c.class_name = u"NoSuchClass";
    EXPECT_TRUE(is_null(create_window(c)));
    // The same name in lower case counts as already registered.
    EXPECT_FALSE(register_class({u"refusing", 0, &Refuse::proc}));
    EXPECT_TRUE(unregister_class(u"Refusing"));
}
