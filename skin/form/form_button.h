#pragma once
// What a form does to the buttons it keeps in its lists: the default buttons
// (Enter), the cancel buttons (Esc) and the title bar's OK buttons. The
// buttons of the next layer implement it; the form only needs their control
// (to see whether they are visible and enabled) and these three actions.
namespace skinner {

class Control;

class FormButton {
public:
    virtual Control& button_control() = 0;
    // The key-list press and release (the button clicks on the release).
    virtual void key_press() = 0;
    virtual void key_release() = 0;
    // A click as a tap would give it (the title bar's OK).
    virtual void click() = 0;

protected:
    ~FormButton() = default;
};

}  // namespace skinner
