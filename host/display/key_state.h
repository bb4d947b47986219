#pragma once
// The key state behind key_down(), kept by the input routing. UI thread.
namespace host::detail {

void set_key_state(int vk, bool down);
// Every key and button up (the desktop window lost the focus).
void clear_key_state();

}  // namespace host::detail
