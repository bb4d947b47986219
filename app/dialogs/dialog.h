#pragma once
// The base of the program's dialogs: a form run modally over its owner that
// ends with a result. Enter does the dialog's default action (OK, Yes, Close)
// and Esc cancels, unless a focused control took the key first (a focused
// button presses itself; an edit box keeps its keys). Whatever else closes
// the window (a close box, the owner going) counts as a cancel. Each dialog
// has its own soft keys, not its owner's. User-interface thread only.
#include <string>

#include "skin/form/form.h"
#include "skin/menubar/control_menu_main_impl.h"

namespace app {

enum class DialogResult { cancel, ok };

class Dialog : public skinner::Form {
public:
    Dialog(skinner::Form* owner, skinner::Properties& properties, std::u16string name);

    // Runs the dialog until it closes and answers how it ended.
    DialogResult exec();
    DialogResult result() const { return result_; }

    bool on_keydown(platform::KeyCode key) override;

protected:
    // The default action; by default the dialog ends with ok.
    virtual void accept() { finish(DialogResult::ok); }
    // Ends the dialog with `result`.
    void finish(DialogResult result);

private:
    DialogResult result_ = DialogResult::cancel;
    skinner::ControlMenuMainImpl menu_{*this};
};

}  // namespace app
