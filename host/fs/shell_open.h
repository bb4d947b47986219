#pragma once
// Opening a document with the desktop's opener (xdg-open), as the device's shell
// runs the verb "open". The opener runs detached; nobody waits for it.
#include <string_view>

namespace host {

// The target is a device path or a web address ("https://..."; backslashes that
// path expansion put into an address are turned back into slashes). Parameters,
// when not empty, follow as one more argument. True when the opener was started.
bool shell_open(std::u16string_view target, std::u16string_view parameters);

}  // namespace host
