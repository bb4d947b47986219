#pragma once
// The shell's chrome as a layer of the device screen (screen_layer.h): the
// menu strip below the windows, the dimming beneath a modal window, the top
// bar over everything, the taps on the top bar, and the windows that fill
// the work area following it when the screen's size changes. It stands on
// the screen of every program that uses the shell (chrome.cpp puts it
// there). Internal to host/. UI thread.
#include "host/display/screen_layer.h"

namespace host::detail {

// The process's chrome layer (never destroyed, so that a screen composed
// late in the program's exit still finds it).
ScreenLayer& chrome_layer();

}  // namespace host::detail
