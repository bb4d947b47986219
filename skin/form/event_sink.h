#pragma once
// The notifications that forms, containers and controls share. Each slot is
// raised by a control (the sender) and, unless a class handles it, travels
// upwards: a control hands it to its container, a container to its listener (a
// panel's inner container to the panel, a form's to the form), a form to the
// event sink it was given.
// User-interface thread only.
#include <cstdint>
#include <string>

namespace skinner {

class Control;
class MenuItem;

class EventSink {
public:
    virtual ~EventSink() = default;

    // A control was activated; the argument is the control's own.
    virtual int on_click(Control* sender, std::intptr_t argument);
    // A grid's cell was clicked, context-pressed, or finished editing.
    virtual int on_cell_click(Control* sender, int row, int column);
    virtual int on_cell_context(Control* sender, int row, int column);
    virtual int on_edit_finished(Control* sender, int row, int column);
    // A further notification of the same shape.
    virtual int on_notify(Control* sender, std::intptr_t first, std::intptr_t second);
    // A scroll bar's position changed.
    virtual int on_scroll(Control* sender, int position);
    // A command text (a menu choice, a soft key, "#ScreenResolution#").
    virtual int execute_command(const std::u16string& command);
    // The user chose a slider value in 0..1; the slider does not move by itself.
    virtual int on_position_changed(Control* sender, double value);
    // A control's state or an edit box's text changed.
    virtual int on_value_changed(Control* sender);
    virtual int on_text_changed(Control* sender);
    // A grid's header was clicked or context-pressed.
    virtual int on_header_click(Control* sender, int column);
    virtual int on_header_context(Control* sender, int column);
    // A check box's state or a list's current row changed.
    virtual int on_checked_changed(Control* sender);
    // A list's hot cell changed.
    virtual int on_hot_changed(Control* sender, int row, int column);
    // The focused control of a container changed. A control ignores it.
    virtual int on_focus_changed();
    // The form's menu is being built; the target may fill the item.
    virtual int on_menu(MenuItem& item);
    // A further notification of the same shape.
    virtual int on_notify_more(Control* sender, std::intptr_t first, std::intptr_t second);

protected:
    // Where the default slots hand a notification on; none ends it with 0.
    void set_forward(EventSink* next) { forward_ = next; }
    EventSink* forward() const { return forward_; }

private:
    EventSink* forward_ = nullptr;
};

}  // namespace skinner
