#pragma once
// The key state behind key_down() and last_input_kind(), kept by the input
// routing. UI thread.
#include "host/display/keyboard.h"

namespace host::detail {

void set_key_state(int vk, bool down);
// Every key and button up (the desktop window lost the focus).
void clear_key_state();
void set_last_input_kind(InputKind kind);

}  // namespace host::detail
