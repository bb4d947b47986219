#pragma once
// One running copy of the program. A starting copy takes the named start-up
// mutex "SkinnerClass_" + name (held until its main form exists), then looks
// for a running copy's main window of that class: when found, it hands over
// its command line as WM_COPYDATA (data type 0; "%CommandLineEmpty%" when the
// line is empty) and the caller exits. A running copy that shows a message box
// captioned with the name is brought to the front instead.
#include <string>

namespace app {

// True when another copy runs and got the command line: return at once.
// False: this copy starts, holding the mutex (when it could be made) until
// release_instance_mutex.
bool show_running_instance_open_bracket(const std::u16string& command_line,
                                        const std::u16string& name);
// Releases a held start-up mutex; harmless when none is held.
void release_instance_mutex();

inline constexpr char16_t kCommandLineEmpty[] = u"%CommandLineEmpty%";

}  // namespace app
