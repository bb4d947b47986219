#pragma once
// Windows, messages and their numbers, as the program's parts know them.
//
// A window is named by an opaque handle (Hwnd) that is never reused in the life
// of the process, so a message naming a destroyed window is simply dropped.
// Every window belongs to the thread that created it; its messages are handled
// on that thread, in that thread's get/peek/dispatch loop (message_queue.h).
// Waveform output's MM_WOM_OPEN, MM_WOM_CLOSE and MM_WOM_DONE (0x3BB to 0x3BD)
// are declared with the device in host/waveout/wave_out.h.
#include <cstdint>

namespace host {

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;
using ThreadId = uint32_t;

enum class Hwnd : uint32_t {};
inline constexpr Hwnd kNoWindow{};
inline bool is_null(Hwnd h) {
    return h == kNoWindow;
}

// A window procedure. Called on the window's own thread only.
using WindowProc = LResult (*)(Hwnd, uint32_t message, WParam, LParam);

struct Message {
    Hwnd hwnd = kNoWindow;  // kNoWindow for a thread message
    uint32_t message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
    uint32_t time = 0;  // tick count when it was posted or produced
};

inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_ENABLE = 0x000A;
inline constexpr uint32_t WM_SETTEXT = 0x000C;
inline constexpr uint32_t WM_GETTEXT = 0x000D;
inline constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint32_t WM_SETTINGCHANGE = 0x001A;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr uint32_t WM_COPYDATA = 0x004A;
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
inline constexpr uint32_t WM_INITMENUPOPUP = 0x0117;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
// The wheel: the turn in the high word of wparam (WHEEL_DELTA a notch, positive
// away from the user), the button flags in its low word, the point in lparam in
// the client coordinates of the window under the pointer.
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr int WHEEL_DELTA = 120;
inline constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t WM_APP = 0x8000;

// Packing of two 16-bit values into one parameter (WM_SIZE sizes, pointer positions).
inline LParam make_lparam(int low, int high) {
    return static_cast<LParam>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}
inline int16_t low_word(LParam v) {
    return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF);
}
inline int16_t high_word(LParam v) {
    return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16);
}

// WM_COPYDATA's record, pointed to by lparam for the time of the send.
struct CopyData {
    uintptr_t data_type = 0;
    uint32_t size = 0;  // bytes
    const void* data = nullptr;
};

}  // namespace host
