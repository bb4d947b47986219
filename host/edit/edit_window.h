#pragma once
// The native one-line edit window (class "edit"), the box a Smartphone's edit
// control lays over itself so that the phone's own text entry works. The text
// is the window text (WM_SETTEXT, WM_GETTEXT); keys and typed characters edit
// it where the window has the focus; every change of the text sends
// WM_COMMAND (wparam: EN_CHANGE << 16 | the window's id, lparam: the window)
// to the parent. UI thread only, like every window.
#include <cstdint>

#include "host/window/message.h"

namespace host {

inline constexpr char16_t kEditClassName[] = u"edit";

// Styles the edit box takes (kept, as every style).
inline constexpr uint32_t WS_BORDER = 0x00800000u;
inline constexpr uint32_t WS_TABSTOP = 0x00010000u;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080u;

// Messages: EM_GETSEL answers caret << 16 | anchor; EM_SETSEL (wparam anchor,
// lparam caret; -1 stands for the end); EM_SETREADONLY (wparam non-zero:
// read-only); EM_SETINPUTMODE (lparam: 2 numbers, 3 text; numbers let only
// digits in).
inline constexpr uint32_t EM_GETSEL = 0x00B0;
inline constexpr uint32_t EM_SETSEL = 0x00B1;
inline constexpr uint32_t EM_SETREADONLY = 0x00CF;
inline constexpr uint32_t EM_SETINPUTMODE = 0x00DE;
inline constexpr uint32_t EN_CHANGE = 0x0300;
inline constexpr int kInputModeNumbers = 2;
inline constexpr int kInputModeText = 3;

// Registers the class for the process; true when it exists afterwards.
bool register_edit_class();

}  // namespace host
