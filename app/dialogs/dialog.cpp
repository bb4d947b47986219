#include "app/dialogs/dialog.h"

Dialog::Dialog(skinner::Form* owner, skinner::Properties& properties, std::u16string name)
    : Form(owner, properties, std::move(name), nullptr) {}

DialogResult Dialog::exec() {
    result_ = DialogResult::cancel;
    do_modal();
    return result_;
}

void Dialog::finish(DialogResult result) {
    result_ = result;
    close();
}

bool Dialog::on_keydown(KeyCode key) {
    if (Form::on_keydown(key)) return true;
    if (key == KEY_ENTER) {
        accept();
        return true;
    }
    if (key == KEY_ESC) {
        finish(DialogResult::cancel);
        return true;
    }
    return false;
}
