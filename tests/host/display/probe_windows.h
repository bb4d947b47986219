/*
 * Gives each display test a headless 480x640 screen and a window class, Probe. Its procedure
 * appends every message to seen, lets hook answer first, and on WM_PAINT fills the client area
 * with the colour stored for that window in colours. The shared state is static so the
 * plain-function procedure can reach it. SetUp registers the class and clears that state. TearDown
 * destroys every top-level window, pumps so their messages are handled, then closes the display.
 */
#pragma once
// Windows that paint themselves in one colour and record every message they
// get, on a headless screen opened for each test.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/display/paint_dc.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

struct Seen {
    host::Hwnd hwnd;
    uint32_t message;
    host::WParam wparam;
    host::LParam lparam;
};

class ProbeWindows : public testing::Test {
protected:
    // Every message received by any probe window, in arrival order, including those the hook
    // answers.
    static inline std::vector<Seen> seen;
    static inline std::map<host::Hwnd, host::Pixel> colours;
    // Called first for every message; answers when it returns true.
    static inline std::function<bool(host::Hwnd, uint32_t, host::WParam, host::LParam)> hook;

    void SetUp() override {
        // CS_DBLCLKS lets the display turn a quick second tap into WM_LBUTTONDBLCLK.
        host::register_class({u"Probe", host::CS_DBLCLKS, &ProbeWindows::proc});
        seen.clear();
        colours.clear();
        hook = nullptr;
        std::string reason;
        ASSERT_TRUE(host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) << reason;
    }
    void TearDown() override {
        for (host::Hwnd h : host::top_level_z_order()) host::destroy_window(h);
        host::pump_until_idle();
        host::close_display();
        hook = nullptr;
    }

    host::Hwnd make(host::Rect rect, host::Pixel colour, host::Hwnd parent = host::kNoWindow,
                    std::u16string title = u"Probe") {
        host::WindowCreate c;
        c.class_name = u"Probe";
        c.title = std::move(title);
        // The window is a child only when a parent is given; the style is visible in both cases.
        c.style = host::WS_VISIBLE | (host::is_null(parent) ? 0 : host::WS_CHILD);
        c.rect = rect;
        c.parent = parent;
        const host::Hwnd h = host::create_window(c);
        colours[h] = colour;
        return h;
    }

    static void run(std::string_view command) {
        std::string error;
        ASSERT_TRUE(host::run_automation_command(command, &error)) << command << ": " << error;
    }

    // Keeps, in arrival order, the entries of seen for window h whose message is any of those
    // listed.
    static std::vector<Seen> of(host::Hwnd h, std::initializer_list<uint32_t> messages) {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.hwnd == h &&
                std::find(messages.begin(), messages.end(), s.message) != messages.end())
                out.push_back(s);
        return out;
    }

    static host::Pixel pixel(int x, int y) { return host::compose_screen().at(x, y); }

private:
    static host::LResult proc(host::Hwnd h, uint32_t m, host::WParam w, host::LParam l) {
        seen.push_back({h, m, w, l});
        // A true from the hook skips painting and default handling; the message has already been
        // recorded.
        if (hook && hook(h, m, w, l)) return 0;
        if (m == host::WM_PAINT) {
            host::PaintDc paint(h);
            paint.dc().fill_rect(host::get_client_rect(h), colours[h]);
            return 0;
        }
        return host::def_window_proc(h, m, w, l);
    }
};
