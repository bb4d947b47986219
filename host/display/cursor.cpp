/*
 * Remembers the pointer shape even without a screen, and passes each change to an open screen's
 * backend at once.
 */
#include "host/display/cursor.h"

#include "host/display/screen.h"

namespace host {
namespace {

SystemCursor shape = SystemCursor::arrow;

}  // namespace

void set_cursor(SystemCursor cursor) {
    shape = cursor;
    if (detail::Screen* screen = detail::current_screen()) screen->backend().set_cursor(cursor);
}

SystemCursor current_cursor() {
    return shape;
}

}  // namespace host
