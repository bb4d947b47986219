/*
 * Closes a button's form by posting WM_CLOSE to its window after logging a line, so the close
 * happens when the message queue gets to it, not during the click.
 */
#include "skin/controls/close_action.h"

#include "host/window/message_queue.h"
#include "platform/services/log.h"
#include "skin/button/control_button.h"
#include "skin/form/owning_form.h"

namespace skinner {

void post_close(ControlButton& button, const char* line) {
    platform::get_log() << line;
    host::post_message(button.form().window(), host::WM_CLOSE, 0, 0);
}

void CloseAction::click(host::Point) {
    // The tap point is not used.
    post_close(button(), "ControlButtonImplClosePocket WM_CLOSE sent\n");
}

}  // namespace skinner
