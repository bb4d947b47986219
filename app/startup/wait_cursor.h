#pragma once
// Shows the system's wait cursor for its lifetime, then restores the cursor
// that was shown before.
#include "host/display/cursor.h"

namespace app {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    host::SystemCursor saved_;
};

}  // namespace app
