#pragma once
// The clipboard of the desktop that shows the screen, reached through the
// display's backend: there is one while the program shows itself in a
// desktop window; the headless screen has none (host/clipboard then keeps the
// process's own). User-interface thread.
#include <optional>
#include <string>
#include <string_view>

namespace host {

// True while an open display's backend has a desktop clipboard.
bool desktop_clipboard_available();
// Puts the text on it; false without one or when the desktop refused.
bool desktop_clipboard_set_text(std::u16string_view text);
// Its text; nullopt without a desktop clipboard; empty when it holds none.
std::optional<std::u16string> desktop_clipboard_text();

}  // namespace host
