/*
 * Runs a skinned form modally and records how it ended.
 */
#include "app/dialogs/dialog.h"

namespace app {

Dialog::Dialog(skinner::Form* owner, skinner::Properties& properties, std::u16string name)
    : Form(owner, properties, std::move(name), nullptr) {}

DialogResult Dialog::exec() {
    // The result is reset before each run, so a close that bypasses finish reports cancel.
    result_ = DialogResult::cancel;
    do_modal();
    return result_;
}

void Dialog::finish(DialogResult result) {
    result_ = result;
    close();
}

bool Dialog::on_keydown(platform::KeyCode key) {
    // Keys the base form takes never trigger accept or cancel.
    if (Form::on_keydown(key)) return true;
    if (key == platform::key_enter) {
        accept();
        return true;
    }
    if (key == platform::key_esc) {
        finish(DialogResult::cancel);
        return true;
    }
    return false;
}

}  // namespace app
