/*
 * Owns the process's single screen and the state around it: the open screen, a desktop window
 * prepared ahead of time, the one opening on its own thread, the window icon and the automation
 * script. Each is held in a function-local static. Opening reads the environment, picks a backend,
 * and wraps a desktop one in BackgroundOpen when asked. It then opens the screen, installs it as
 * the input source and replays the remembered cursor and icon. finish_open_display waits for a
 * threaded window and closes everything when it failed.
 */
#include "host/display/display.h"

#include <cstdio>
#include <memory>
#include <string>

#include "host/core/environment.h"
#include "host/core/text.h"
#include "host/display/automation_script.h"
#include "host/display/background_open.h"
#include "host/display/cursor.h"
#include "host/display/keyboard.h"
#include "host/display/screen.h"
#include "host/display/screen_layer.h"
#include "host/display/screen_size.h"
#include "host/gfx/png_writer.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {
namespace {

// Built on first use; this slot being non-null is what display_open() reports.
std::unique_ptr<detail::Screen>& screen_slot() {
    static std::unique_ptr<detail::Screen> screen;
    return screen;
}

// Kept for any display opened later; a size of 0 means no icon was set.
struct WindowIcon {
    int size = 0;
    std::vector<uint32_t> argb;
};

WindowIcon& window_icon() {
    static WindowIcon icon;
    return icon;
}

std::unique_ptr<detail::AutomationScript>& script_slot() {
    static std::unique_ptr<detail::AutomationScript> script;
    return script;
}

// TUNELATHE_AUTOMATION drives the headless screen; the desktop one says it
// does not take a script.
void start_automation(detail::Screen& screen) {
    const std::string source = environment("TUNELATHE_AUTOMATION");
    if (source.empty()) return;
    if (!screen.backend().takes_automation()) {
        std::fprintf(stderr,
                     "tunelathe: TUNELATHE_AUTOMATION is ignored: it drives the headless "
                     "display (TUNELATHE_DISPLAY=headless)\n");
        return;
    }
    // On failure nothing is kept and the screen runs without a script.
    auto script = detail::AutomationScript::open(source, screen);
    if (!script) return;  // it said why
    // The screen gets a raw pointer while script_slot() owns the script, which lives until
    // close_display().
    screen.set_idle_task(script.get());
    script_slot() = std::move(script);
}

// What TUNELATHE_DISPLAY and TUNELATHE_SCREEN ask for; false with the reason
// when they are wrong.
bool display_settings(DisplayKind& which, Size& size, std::string& why) {
    // Compared lower-cased, so "Headless" also picks the headless screen; an empty value means
    // sdl.
    const std::string kind = detail::lower_ascii(environment("TUNELATHE_DISPLAY"));
    which = DisplayKind::sdl;
    if (kind == "headless") {
        which = DisplayKind::headless;
    } else if (!kind.empty() && kind != "sdl") {
        why = "TUNELATHE_DISPLAY must be sdl or headless, not \"" + kind + "\"";
        return false;
    }
    // The default, handed to parse_screen_size by reference.
    size = {480, 640};
    if (!detail::parse_screen_size(environment("TUNELATHE_SCREEN"), size)) {
        why = "TUNELATHE_SCREEN must be WIDTHxHEIGHT (such as 480x640), not \"" +
              environment("TUNELATHE_SCREEN") + "\"";
        return false;
    }
    // The skins have every form only for screens of at least their smallest
    // layout (the desktop window cannot shrink below it either).
    constexpr Size kSmallest{176, 220};
    // Each side is checked on its own: 240x200 fails on its height of 200 although its width
    // passes.
    if (size.width < kSmallest.width || size.height < kSmallest.height) {
        why = "the screen " + std::to_string(size.width) + "x" + std::to_string(size.height) +
              " is smaller than the smallest layout (" + std::to_string(kSmallest.width) + "x" +
              std::to_string(kSmallest.height) + ")";
        return false;
    }
    return true;
}

// A desktop window's opening begun by prepare_display(), until
// start_open_display() takes it over or close_display() undoes it.
std::unique_ptr<detail::BackgroundOpen>& prepared() {
    static std::unique_ptr<detail::BackgroundOpen> backend;
    return backend;
}

// The desktop window while it opens on its thread (start_open_display), else null.
detail::BackgroundOpen*& opening() {
    static detail::BackgroundOpen* backend = nullptr;
    return backend;
}

bool open_screen(DisplayKind kind, Size screen, bool in_background, std::string* reason) {
    // An open display is kept as it is, even when another kind or size is asked for.
    if (display_open()) return true;
    std::string why;
    if (!detail::valid_screen_size(screen)) {
        if (reason) *reason = "bad screen size";
        return false;
    }
    std::unique_ptr<detail::DisplayBackend> backend;
    detail::BackgroundOpen* background = nullptr;
    // The headless screen opens at once; only a desktop window is worth a thread.
    if (in_background && kind == DisplayKind::sdl && prepared()) {
        background = prepared().get();
        backend = std::move(prepared());
    } else if (in_background && kind == DisplayKind::sdl) {
        backend = detail::make_display_backend(kind);
        auto wrapped = std::make_unique<detail::BackgroundOpen>(std::move(backend));
        background = wrapped.get();
        backend = std::move(wrapped);
    } else {
        backend = detail::make_display_backend(kind);
    }
    // For the headless screen or a foreground open, a preparation left unused is destroyed here.
    prepared().reset();  // one that was not taken is undone
    auto opened = std::make_unique<detail::Screen>(std::move(backend));
    // On failure the Screen and its backend are destroyed before any global state has changed, so
    // a later call can try again.
    if (!opened->open(screen, why)) {
        if (reason) *reason = why;
        return false;
    }
    // Set only after success, so finish_open_display() waits only for a window that is opening;
    // null for every other open.
    opening() = background;
    set_screen_size(screen);
    screen_slot() = std::move(opened);
    set_input_source(screen_slot().get());
    // A cursor and icon set before the display existed are passed on now; the default arrow is not
    // sent.
    if (current_cursor() != SystemCursor::arrow)
        screen_slot()->backend().set_cursor(current_cursor());
    if (window_icon().size > 0)
        screen_slot()->backend().set_window_icon(window_icon().size, window_icon().argb);
    start_automation(*screen_slot());
    return true;
}

}  // namespace

detail::Screen* detail::current_screen() {
    return screen_slot().get();
}

namespace {

// Opens the display the environment asks for; `in_background`: the window
// itself waits for finish_open_display().
bool open_from_settings(bool in_background, std::string* reason) {
    if (display_open()) return true;
    DisplayKind which;
    Size size;
    std::string why;
    if (display_settings(which, size, why)) return open_screen(which, size, in_background, reason);
    if (reason) *reason = why;
    return false;
}

}  // namespace

bool open_display(std::string* reason) {
    return open_from_settings(false, reason);
}

bool open_display(DisplayKind kind, Size screen, std::string* reason) {
    return open_screen(kind, screen, false, reason);
}

// Acts only for an sdl display from valid settings, and only once; a second call, or one after
// opening, keeps what exists.
void prepare_display(bool in_background) {
    if (display_open() || prepared()) return;
    DisplayKind which;
    Size size;
    std::string why;
    // Wrong settings are told when the display opens.
    if (!display_settings(which, size, why) || which != DisplayKind::sdl) return;
    auto backend = std::make_unique<detail::BackgroundOpen>(detail::make_display_backend(which));
    // If the thread cannot start nothing is kept, and start_open_display() later builds a fresh
    // backend.
    if (in_background && !backend->start_preparing()) return;
    if (!in_background) backend->prepare_here();
    prepared() = std::move(backend);
}

bool start_open_display(std::string* reason) {
    return open_from_settings(true, reason);
}

bool finish_open_display(std::string* reason) {
    detail::BackgroundOpen* background = opening();
    if (!background) {
        if (!display_open() && reason) *reason = "no display is open";
        return display_open();
    }
    // Cleared before waiting, so a second call finds no opening window and returns true while the
    // display stays open.
    opening() = nullptr;
    std::string why;
    if (background->finish(why)) return true;
    // A window that failed closes the whole screen, which was already open and may have been
    // painted.
    close_display();
    if (reason) *reason = why;
    return false;
}

void close_display() {
    // Undone even with no display open, since preparing happens before any open.
    prepared().reset();
    if (!display_open()) return;
    opening() = nullptr;
    set_input_source(nullptr);
    screen_slot().reset();
    // The screen, which holds the script as its idle task, is destroyed before the script.
    script_slot().reset();
}

void redraw_screen_area(const Rect& area) {
    if (detail::Screen* screen = detail::current_screen()) screen->mark_dirty(area);
}

Point pointer_position() {
    detail::Screen* screen = detail::current_screen();
    return screen ? screen->router().pointer() : Point{};
}

bool display_open() {
    return screen_slot() != nullptr;
}

DisplayKind display_kind() {
    return display_open() ? screen_slot()->kind() : DisplayKind::headless;
}

void set_window_icon(int size, std::vector<uint32_t> argb) {
    // The pixel count must be exactly size squared (size 32 needs 1024 values); anything else is
    // ignored and the kept icon stays.
    if (size <= 0 || argb.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) return;
    window_icon() = {size, std::move(argb)};
    // Passes the kept copy, because argb was moved from.
    if (display_open()) screen_slot()->backend().set_window_icon(size, window_icon().argb);
}

const Surface& compose_screen() {
    // One static empty surface, so the returned reference stays valid without a display.
    static const Surface none;
    return display_open() ? screen_slot()->compose() : none;
}

bool save_screen_png(const std::string& path) {
    return display_open() && save_png(compose_screen(), path);
}

void change_screen_size(Size size) {
    // An invalid size, or the current one, does nothing and sends no messages.
    if (!detail::valid_screen_size(size) || size == screen_size()) return;
    const Size old_size = screen_size();
    // The old full screen at 0,0; only windows matching it exactly are stretched to the new size.
    const Rect old_screen({}, old_size);
    set_screen_size(size);
    if (detail::Screen* screen = detail::current_screen()) screen->resize(size);
    // Windows that filled the screen keep filling it (WM_SIZE); the layers
    // follow (the shell's maximised windows); then every form lays itself
    // out again.
    for (Hwnd h : top_level_z_order())
        if (get_window_rect(h) == old_screen) move_window(h, Rect({}, size));
    for (detail::ScreenLayer* layer : detail::screen_layers())
        layer->screen_resized(old_size, size);
    for (Hwnd h : top_level_z_order()) {
        send_message(h, WM_SETTINGCHANGE, 0x3002, 0);
        send_message(h, WM_SETTINGCHANGE, 0x2F, 0);
    }
}

void pump_until_idle() {
    Message m;
    for (;;) {
        while (peek_message(m, kNoWindow, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {  // for the loop that runs the program
                // The quit is posted again and the pump stops, so the outer loop still finds
                // WM_QUIT.
                post_quit_message(static_cast<int>(m.wparam));
                return;
            }
            translate_message(m);
            dispatch_message(m);
        }
        detail::Screen* screen = detail::current_screen();
        // A value of -1, with no screen or no injected input waiting, ends the pump.
        const int delay = screen ? screen->pending_input_delay() : -1;
        if (delay < 0) return;
        // Waits at most delay milliseconds, then drains the queue again.
        wait_message(delay);  // input due later (the release of a hold)
    }
}

}  // namespace host
