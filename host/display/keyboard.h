#pragma once
// Keys and characters. A key down posted by the display reaches the focus
// window (or, without one, the active form) as WM_KEYDOWN, or WM_SYSKEYDOWN
// while Alt is held; typed text arrives separately as WM_CHAR. Message loops
// call translate_message before dispatching so that keys with a character of
// their own (Enter, Esc, Tab, Backspace, Ctrl+letter, and letters, digits and
// space of a key down that no typed text accompanies) give a WM_CHAR too.
#include "host/window/message.h"

namespace host {

// lparam bits of the display's key messages, beside the classic repeat count
// (bits 0-15), context code (29: Alt held), previous state (30) and transition
// (31): the character arrives as typed text of its own (the desktop's text
// input), so translate_message adds none; Shift and Ctrl held at the key.
inline constexpr LParam kKeyTextFollows = LParam{1} << 25;
inline constexpr LParam kKeyShiftHeld = LParam{1} << 26;
inline constexpr LParam kKeyCtrlHeld = LParam{1} << 27;
inline constexpr LParam kKeyAltHeld = LParam{1} << 29;

// For a key down with a character: posts WM_CHAR so that it is the next
// message the thread gets, and returns true. False for everything else.
bool translate_message(const Message& msg);

// The key's current state as the display last saw it (Shift/Ctrl/Alt, the
// pointer buttons VK_LBUTTON/VK_RBUTTON, and every other key). UI thread.
bool key_down(int vk);

// How the user gave input last: a key (or typed text) of the desktop keyboard,
// or the stylus (a pointer button pressed or released; moves and the wheel do
// not count). None on a new screen before any input. The shell raises its
// on-screen keyboard and highlights a menu's first entry by it. UI thread.
enum class InputKind { none, key, pointer };
InputKind last_input_kind();

// The character a key gives with the current modifiers, 0 for none.
char16_t key_character(int vk, bool shift, bool ctrl);

}  // namespace host
