/*
 * Swaps in the wait cursor on construction and puts the saved cursor back on destruction.
 */
#include "app/startup/wait_cursor.h"

namespace app {

WaitCursor::WaitCursor() : saved_(host::current_cursor()) {
    host::set_cursor(host::SystemCursor::wait);
}

WaitCursor::~WaitCursor() {
    host::set_cursor(saved_);
}

}  // namespace app
