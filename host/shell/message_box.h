#pragma once
// The shell's message box, drawn in the device screen: a modal top-level
// window of class "#32770" titled by the caption (so other processes find it
// with find_window), with the text, an exclamation icon and an OK button. It
// runs its own message loop until OK, Enter or Esc, keeps serving the
// thread's other windows and timers meanwhile, disables the owner (when
// given) for its time and gives the activation back afterwards. Usable before
// any form exists; opens the display when none is open. UI thread.
#include <cstdint>
#include <string_view>

#include "host/window/message.h"

namespace host {

inline constexpr uint32_t MB_OK = 0, MB_ICONEXCLAMATION = 0x30;
inline constexpr int IDOK = 1;
inline constexpr char16_t kMessageBoxClass[] = u"#32770";

// Returns IDOK (1), or 0 when the box could not be made (no display).
int message_box(Hwnd owner, std::u16string_view text, std::u16string_view caption, uint32_t flags);

}  // namespace host
