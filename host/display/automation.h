#pragma once
// Automation of the headless screen, for tests, scripts and checks. One
// command a line, coordinates in screen pixels:
//   tap X Y | press X Y | move X Y | release X Y | hold X Y MS
//   key NAME | keydown NAME | keyup NAME   (Enter, Esc, Tab, Left, Right, Up,
//       Down, Backspace, Delete, Home, End, PageUp, PageDown, Space, F1..F4, a
//       letter or digit; with ctrl+ / shift+ / alt+ prefixes; `key` releases
//       the key only once the program has handled the press and is idle)
//   wheel X Y N   (N notches, positive away from the user)
//   type TEXT | drop PATH (a file dropped onto the window) | wait MS
//   shot FILE.png | resize W H | close | # comment
// TUNELATHE_AUTOMATION=FILE (or "-" for standard input) runs a script line by
// line, each command once the program is idle; errors go to standard error
// with their line number, and the script goes on.
#include <string>
#include <string_view>

namespace host {

// One automation command run against the headless screen, then
// pump_until_idle(). False with the reason for an unknown or malformed
// command, or when no headless display is open. UI thread.
bool run_automation_command(std::string_view line, std::string* error = nullptr);

}  // namespace host
