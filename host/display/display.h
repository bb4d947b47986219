#pragma once
// The device's screen: one display per process, opened on the user-interface
// thread. Top-level windows (no parent) are the forms; each has a back store
// that painting fills (paint_dc.h) and that the display composes onto the
// screen in z-order, among the screen's layers (screen_layer.h: the shell's
// chrome, the input panel). The display is that thread's InputSource: its blocking get waits on
// the queue, the earliest timer and the backend's input together.
//
// Backends, chosen by TUNELATHE_DISPLAY: "sdl" (default; a resizable desktop
// window titled "Tunelathe" presenting the screen) and "headless" (an
// in-memory screen that automation.h drives). Both run the same code; only the
// final presentation and the source of input differ.
#include <cstdint>
#include <string>
#include <vector>

#include "host/gfx/geometry.h"
#include "host/gfx/surface.h"

namespace host {

enum class DisplayKind { sdl, headless };

// Opens the process's display on the calling (user-interface) thread and
// installs it as that thread's InputSource. The first form reads
// TUNELATHE_DISPLAY ("sdl" default, "headless") and TUNELATHE_SCREEN ("WxH",
// default 480x640). Sets the screen size. Calling it again while open returns
// true. False with a reason when it cannot (no video device for sdl, bad size).
bool open_display(std::string* reason = nullptr);
bool open_display(DisplayKind kind, Size screen, std::string* reason = nullptr);
// Opens the display as the first open_display() does, except that a desktop
// window opens on a thread of its own (tens of milliseconds of loading
// libraries, connecting and making the window): the screen is open at once,
// so the program builds and paints its first form meanwhile, and
// finish_open_display() waits for the window before the first frame. A
// cursor or window icon set meanwhile reaches the window when it is there;
// whatever else needs the window waits for it. False with a reason when the
// settings are wrong; the window's own failure is told by
// finish_open_display(). The headless screen opens whole, here.
bool start_open_display(std::string* reason = nullptr);
// Begins start_open_display()'s desktop window earlier still, with the part
// that shows nothing (loading the window system's libraries, connecting, its
// input method), before the program knows whether it will show a window (a
// second copy hands its command line over instead). start_open_display()
// goes on from there; close_display() undoes a preparation nobody took over.
// Does nothing for the headless screen or wrong settings (start_open_display
// tells those). UI thread. `in_background` false prepares here instead, which
// is quicker while no other thread exists yet when the window system's
// libraries read files with stdio: glibc locks every stdio call once a process
// has a second thread (Xlib's input method reads its 500 KB compose table one
// character at a time when it has no cache of it).
void prepare_display(bool in_background = true);
// Waits for the window start_open_display() began; true at once for a display
// already open whole. False with the reason when the window could not open,
// and the display is closed; false when no display is open.
bool finish_open_display(std::string* reason = nullptr);
// Closes the display (on the thread that opened it), or undoes what
// prepare_display() began; windows stay.
void close_display();
bool display_open();
DisplayKind display_kind();

// The picture a desktop shows for the program's window: size x size ARGB
// pixels (alpha in the top byte), rows top first. Kept for a display opened
// later; a screen with no desktop has no use for it. UI thread.
void set_window_icon(int size, std::vector<uint32_t> argb);

// Composes the device screen now (top-level windows in z-order among the
// screen's layers, such as the shell's chrome) and returns it; the surface lives until the next
// compose or close. Without an open display it is an empty surface.
const Surface& compose_screen();
// Composes and saves the screen as PNG; false when no display is open or the
// file cannot be written.
bool save_screen_png(const std::string& path);

// Part of the screen that no window covers changed (a layer drawn there):
// composed again, and shown on a desktop when the thread is idle. UI thread.
void redraw_screen_area(const Rect& area);
// The pointer's (stylus's) last position on the screen; 0,0 without a display.
Point pointer_position();

// A change of screen resolution (what resizing the SDL window or the
// automation's `resize` does): the screen size changes, then WM_SETTINGCHANGE
// with wparam 0x3002 and with wparam 0x2F is sent to every top-level window of
// the process. A size with a side below 1 or above the surface limit is ignored.
void change_screen_size(Size size);

// Runs the calling thread's messages (peek, translate, dispatch) until nothing
// is posted, nothing is invalid, no sent message waits and no injected input
// is pending; timers that are not yet due do not count. For tests and tools.
void pump_until_idle();

}  // namespace host
