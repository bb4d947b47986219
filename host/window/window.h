#pragma once
// Window classes and windows: creation, destruction, properties, the tree of
// parents, enumeration, focus and capture. Everything here may be called from
// any thread unless noted; messages caused by a call (WM_CREATE, WM_DESTROY,
// WM_SIZE, WM_SETFOCUS ...) reach the window procedure on the window's thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/geometry.h"
#include "host/window/message.h"

namespace host {

// Class styles (kept and reported, not acted upon).
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;
// Window styles.
inline constexpr uint32_t WS_POPUP = 0x80000000u;
inline constexpr uint32_t WS_CHILD = 0x40000000u;
inline constexpr uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr uint32_t WS_DISABLED = 0x08000000u;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
inline constexpr uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct WindowClass {
    std::u16string name;  // compared without regard to case
    uint32_t style = 0;
    WindowProc proc = nullptr;
};

// Registers a class; false when a class of that name exists already or proc is null.
bool register_class(const WindowClass& window_class);
// False while windows of the class exist, or when there is no such class.
bool unregister_class(std::u16string_view name);
bool class_exists(std::u16string_view name);

struct WindowCreate {
    std::u16string class_name;
    std::u16string title;
    uint32_t style = 0;
    uint32_t ex_style = 0;
    Rect rect;  // CW_USEDEFAULT in x or width gives 0 and the screen's size
    Hwnd parent = kNoWindow;
    void* create_param = nullptr;  // handed on in WM_CREATE
};

// WM_CREATE's lparam points to this during the call.
struct CreateInfo {
    void* create_param;
    Hwnd parent;
    Rect rect;
    uint32_t style;
    const std::u16string* class_name;
    const std::u16string* title;
};

// Creates a window owned by the calling thread and sends it WM_CREATE; a
// procedure that answers -1 refuses the window. kNoWindow on failure.
Hwnd create_window(const WindowCreate& create);
// Destroys a window of the calling thread and its descendants: WM_DESTROY goes
// to the window, then to its children; timers, focus and capture go with it.
// False for another thread's window or an invalid handle.
bool destroy_window(Hwnd hwnd);
bool is_window(Hwnd hwnd);

ThreadId window_thread(Hwnd hwnd);  // 0 for an invalid handle
Hwnd get_parent(Hwnd hwnd);
bool set_parent(Hwnd hwnd, Hwnd parent);
std::u16string get_class_name(Hwnd hwnd);
std::u16string get_window_text(Hwnd hwnd);
bool set_window_text(Hwnd hwnd, std::u16string_view text);
uint32_t get_window_style(Hwnd hwnd);
// The style of the window's class (CS_DBLCLKS ...); 0 for an invalid window.
uint32_t get_class_style(Hwnd hwnd);
void set_window_style(Hwnd hwnd, uint32_t style);

// The procedure messages are dispatched to; setting it returns the old one
// (this is how hooks subclass a window).
WindowProc get_window_proc(Hwnd hwnd);
WindowProc set_window_proc(Hwnd hwnd, WindowProc proc);
// One pointer of the owner's data per window.
void* get_window_data(Hwnd hwnd);
void set_window_data(Hwnd hwnd, void* data);

// Position and size: a top-level window in screen pixels, a child relative to
// its parent. Moving sends WM_MOVE, resizing WM_SIZE (lparam: width, height).
Rect get_window_rect(Hwnd hwnd);
Rect get_client_rect(Hwnd hwnd);  // at 0,0 with the window's size
bool move_window(Hwnd hwnd, const Rect& rect);
// Shows or hides; WM_SHOWWINDOW (wparam 1 or 0) when the state changes.
bool show_window(Hwnd hwnd, bool show);
bool is_visible(Hwnd hwnd);
bool enable_window(Hwnd hwnd, bool enable);
bool is_enabled(Hwnd hwnd);

// Top-level windows (no parent) until the callback returns false: those of this
// process (all threads, oldest first), then those of the other processes of the
// device (see remote_windows.h; class name, title, WM_COPYDATA and the
// foreground reach them). The windows are listed before the first call, so the
// callback may create or destroy windows.
void enum_windows(const std::function<bool(Hwnd)>& callback);
// The same, this process only.
void enum_process_windows(const std::function<bool(Hwnd)>& callback);
// This process's visible and hidden top-level windows in z-order, bottom
// first: a new window goes on top, bring_window_to_top and activation raise one.
std::vector<Hwnd> top_level_z_order();
bool bring_window_to_top(Hwnd hwnd);
// A number that changes whenever what the screen shows may have changed
// without painting: windows made, destroyed, moved, shown, hidden, raised or
// retitled, or the activation moved. The display composes anew on a change.
uint64_t window_layout_generation();
// Direct children, oldest first.
void enum_child_windows(Hwnd parent, const std::function<bool(Hwnd)>& callback);
// The first top-level window with the class (and title, when given).
Hwnd find_window(std::u16string_view class_name, const std::u16string* title = nullptr);

// Keyboard focus and pointer capture of the calling thread. Changing the focus
// sends WM_KILLFOCUS (wparam: the new window) to the old one and WM_SETFOCUS
// (wparam: the old window) to the new one; losing capture sends WM_CAPTURECHANGED.
Hwnd set_focus(Hwnd hwnd);  // returns the previous focus
Hwnd get_focus();
Hwnd set_capture(Hwnd hwnd);
bool release_capture();
Hwnd get_capture();
// The window the user works with (the active one), process-wide. Making a
// top-level window of this process active raises it and sends WM_ACTIVATE
// (wparam 0, lparam the new window) to the one that was active, then
// WM_ACTIVATE (wparam 1, lparam the old window) to the new one. When the
// active window is destroyed, the top-most visible, enabled top-level window
// of its thread becomes active.
bool set_foreground_window(Hwnd hwnd);
Hwnd get_foreground_window();

// The size of the screen windows are placed on, set by the display backend
// (default 480 x 640).
Size screen_size();
void set_screen_size(Size size);

}  // namespace host
