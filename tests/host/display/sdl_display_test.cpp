// The desktop display on SDL's offscreen video driver: the same window,
// painting and input paths as on a real desktop.
#include <gtest/gtest.h>

#include "host/core/tick_count.h"
#include "host/display/cursor.h"
#include "host/display/input_event.h"
#include "host/display/screen.h"
#include "host/display/sdl/sdl_keys.h"
#include "host/display/virtual_keys.h"
#include "host/window/message_queue.h"
#include "probe_windows.h"

using namespace host;

TEST(SdlDisplay, OpensPresentsAndTakesInputThroughSdlEvents) {
    std::string reason;
    if (!open_display(DisplayKind::sdl, {480, 640}, &reason))
        GTEST_SKIP() << "no SDL video here: " << reason;
    EXPECT_EQ(display_kind(), DisplayKind::sdl);
    static std::vector<std::pair<WParam, LParam>> wheels;
    wheels.clear();
    register_class({u"SdlProbe", 0, [](Hwnd h, uint32_t m, WParam w, LParam l) -> LResult {
                        if (m == WM_KEYDOWN || m == WM_LBUTTONDOWN)
                            set_window_data(h, reinterpret_cast<void*>(w | 0x10000));
                        if (m == WM_MOUSEWHEEL) wheels.push_back({w, l});
                        if (m == WM_PAINT) {
                            PaintDc paint(h);
                            paint.dc().fill_rect(get_client_rect(h), rgb(0, 0, 0xFF));
                            return 0;
                        }
                        return def_window_proc(h, m, w, l);
                    }});
    WindowCreate c;
    c.class_name = u"SdlProbe";
    c.style = WS_VISIBLE;
    c.rect = Rect(0, 52, 480, 536);
    const Hwnd w = create_window(c);
    set_foreground_window(w);
    pump_until_idle();
    wait_message(0);  // the display presents when idle
    EXPECT_EQ(compose_screen().at(100, 100), rgb(0, 0, 0xFF));

    auto& screen = *detail::current_screen();
    detail::InputEvent key;
    key.kind = detail::InputEvent::Kind::key_down;
    key.vk = VK_F2;
    screen.inject(key, 0);
    pump_until_idle();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(get_window_data(w)), 0x10000u | VK_F2);

    // Injected input keeps its delay on the desktop window too.
    key.vk = VK_F1;
    const uint64_t start = monotonic_ms();
    screen.inject(key, 150);
    pump_until_idle();
    EXPECT_GE(monotonic_ms() - start, 150u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(get_window_data(w)), 0x10000u | VK_F1);

    detail::InputEvent tap;
    tap.kind = detail::InputEvent::Kind::pointer_down;
    tap.point = {20, 200};
    screen.inject(tap, 0);
    pump_until_idle();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(get_window_data(w)), 0x10000u | MK_LBUTTON);

    detail::InputEvent wheel;
    wheel.kind = detail::InputEvent::Kind::wheel;
    wheel.point = {30, 252};
    wheel.notches = -2;
    screen.inject(wheel, 0);
    pump_until_idle();
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(high_word(static_cast<LParam>(wheels[0].first)), -2 * WHEEL_DELTA);
    EXPECT_EQ(wheels[0].second, make_lparam(30, 200));

    set_cursor(SystemCursor::wait);
    EXPECT_EQ(current_cursor(), SystemCursor::wait);
    set_cursor(SystemCursor::arrow);

    // Resizing the desktop window changes the screen.
    detail::InputEvent resize;
    resize.kind = detail::InputEvent::Kind::resize;
    resize.size = {640, 480};
    screen.inject(resize, 0);
    pump_until_idle();
    EXPECT_EQ(screen_size(), (Size{640, 480}));
    destroy_window(w);
    close_display();
}

// A window that paints itself blue where it is, for the frame tests below.
Hwnd blue_window() {
    register_class({u"SdlBlue", 0, [](Hwnd h, uint32_t m, WParam w, LParam l) -> LResult {
                        if (m != WM_PAINT) return def_window_proc(h, m, w, l);
                        PaintDc paint(h);
                        paint.dc().fill_rect(get_client_rect(h), rgb(0, 0, 0xFF));
                        return 0;
                    }});
    WindowCreate c;
    c.class_name = u"SdlBlue";
    c.style = WS_VISIBLE;
    c.rect = Rect(0, 52, 480, 536);
    return create_window(c);
}

// The desktop window opens on a thread of its own while the program builds
// and paints its first form; the first frame waits for it, and a cursor asked
// for meanwhile is the window's once it is there.
TEST(SdlDisplay, OpensInTheBackgroundWhileTheFirstFormIsBuilt) {
    setenv("TUNELATHE_DISPLAY", "sdl", 1);
    std::string reason;
    ASSERT_TRUE(start_open_display(&reason)) << reason;
    EXPECT_TRUE(display_open());
    EXPECT_EQ(display_kind(), DisplayKind::sdl);
    EXPECT_EQ(screen_size(), (Size{480, 640}));
    const Hwnd w = blue_window();
    set_foreground_window(w);
    update_window(w);  // painted before the window is there
    set_cursor(SystemCursor::wait);
    if (!finish_open_display(&reason)) GTEST_SKIP() << "no SDL video here: " << reason;
    EXPECT_EQ(current_cursor(), SystemCursor::wait);
    pump_until_idle();
    wait_message(0);  // the first frame
    const Surface& screen = compose_screen();
    EXPECT_EQ(screen.at(100, 100), rgb(0, 0, 0xFF));
    EXPECT_EQ(screen.at(100, 600), rgb(0xD8, 0xDC, 0xE2));  // no form there
    EXPECT_TRUE(finish_open_display(&reason));              // open, and stays so
    set_cursor(SystemCursor::arrow);
    destroy_window(w);
    close_display();
    EXPECT_FALSE(finish_open_display(&reason));
}

// The part of opening that shows nothing may begin before the program knows
// it will show a window: undone when it will not (a second copy), taken over
// when it will.
TEST(SdlDisplay, APreparedWindowIsUndoneOrOpened) {
    setenv("TUNELATHE_DISPLAY", "sdl", 1);
    prepare_display();
    close_display();
    EXPECT_FALSE(display_open());
    prepare_display();
    std::string reason;
    ASSERT_TRUE(start_open_display(&reason)) << reason;
    if (!finish_open_display(&reason)) GTEST_SKIP() << "no SDL video here: " << reason;
    const Hwnd w = blue_window();
    set_foreground_window(w);
    pump_until_idle();
    wait_message(0);
    EXPECT_EQ(compose_screen().at(100, 100), rgb(0, 0, 0xFF));
    destroy_window(w);
    close_display();
}

// A window that cannot open is told by the wait before the first frame, with
// SDL's reason, and leaves no display behind; a program that never asked is
// told its window closed, so it ends instead of waiting for a window.
TEST(SdlDisplay, AWindowThatCannotOpenIsToldBeforeTheFirstFrame) {
    setenv("TUNELATHE_DISPLAY", "sdl", 1);
    setenv("SDL_VIDEODRIVER", "nonesuch", 1);
    std::string reason;
    ASSERT_TRUE(start_open_display(&reason)) << reason;
    EXPECT_FALSE(finish_open_display(&reason));
    EXPECT_NE(reason.find("nonesuch"), std::string::npos) << reason;
    EXPECT_FALSE(display_open());

    ASSERT_TRUE(start_open_display(&reason)) << reason;
    Message m;
    EXPECT_FALSE(get_message(m));  // no window of its own to close: the program quits
    EXPECT_FALSE(finish_open_display(&reason));
    EXPECT_FALSE(display_open());
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// The screen is composed straight into the window's own pixels: what
// compose_screen() gives is what the window shows, also after the window's
// size changed under it.
TEST(SdlDisplay, ComposesIntoTheWindowItself) {
    std::string reason;
    if (!open_display(DisplayKind::sdl, {480, 640}, &reason))
        GTEST_SKIP() << "no SDL video here: " << reason;
    const Hwnd w = blue_window();
    set_foreground_window(w);
    pump_until_idle();
    wait_message(0);
    auto& backend = detail::current_screen()->backend();
    for (Size size : {Size{480, 640}, Size{640, 480}}) {
        if (size != screen_size()) {
            detail::InputEvent resize;
            resize.kind = detail::InputEvent::Kind::resize;
            resize.size = size;
            detail::current_screen()->inject(resize, 0);
            pump_until_idle();
            wait_message(0);
        }
        const Surface& screen = compose_screen();
        const Surface window = backend.frame_buffer(size);
        ASSERT_FALSE(window.empty()) << size.width << "x" << size.height;
        EXPECT_EQ(screen.row(0), window.row(0));
        EXPECT_EQ(window.at(100, 100), rgb(0, 0, 0xFF));
    }
    destroy_window(w);
    close_display();
}

// Each desktop key gives its character once: either through the desktop's
// text input (then translate_message adds none) or through translate_message.
TEST(SdlKeys, MapAndTextOrigin) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        int vk;
        bool text;
    } cases[] = {
        {SDLK_a, 0, 'A', true},
        {SDLK_a, KMOD_LCTRL, 'A', false},
        {SDLK_7, KMOD_LSHIFT, '7', true},
        {SDLK_SPACE, 0, VK_SPACE, true},
        {SDLK_RETURN, 0, VK_RETURN, false},
        {SDLK_KP_ENTER, 0, VK_RETURN, false},
        {SDLK_TAB, 0, VK_TAB, false},
        {SDLK_BACKSPACE, 0, VK_BACK, false},
        {SDLK_DELETE, 0, VK_DELETE, false},
        {SDLK_KP_5, KMOD_NUM, '5', true},
        {SDLK_KP_5, 0, '5', false},
        {SDLK_F1, 0, VK_F1, false},
        {SDLK_F2, 0, VK_F2, false},
        {SDLK_APPLICATION, 0, VK_APPS, false},
        {SDLK_F12, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail::virtual_key_of(c.key), c.vk) << c.key;
        EXPECT_EQ(detail::types_text(c.key, c.mod), c.text) << c.key << " mod " << c.mod;
        if (c.vk) {
            EXPECT_EQ(detail::virtual_key_of(detail::sdl_key_of(c.vk)), c.vk);
        }
    }
}
