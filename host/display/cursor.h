#pragma once
// The pointer's shape: a real system cursor on the sdl display, remembered
// (and reported) on the headless one. UI thread.
namespace host {

enum class SystemCursor { none, arrow, wait, hand, ibeam };

void set_cursor(SystemCursor cursor);  // the pointer's shape now
SystemCursor current_cursor();

}  // namespace host
