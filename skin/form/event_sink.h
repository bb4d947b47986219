#pragma once
// The notifications that forms, containers and controls share. Each slot is
// raised by a control (the sender) and, unless a class handles it, travels
// upwards: a control hands it to its container, a container to its listener (a
// panel's inner container to the panel, a form's to the form), a form to the
// event sink it was given. The slot numbers are kept in the comments; the
// reserved slots 1, 3, 5-8 and 10 are never raised and have no operation.
// User-interface thread only.
#include <cstdint>
#include <string>

namespace skinner {

class Control;
class MenuItem;

class EventSink {
public:
    virtual ~EventSink() = default;

    // 0: a control was activated; the argument is the control's own.
    virtual int on_click(Control* sender, std::intptr_t argument);
    // 2, 4, 9: a grid's cell was clicked, context-pressed, or finished editing.
    virtual int on_cell_click(Control* sender, int row, int column);
    virtual int on_cell_context(Control* sender, int row, int column);
    virtual int on_edit_finished(Control* sender, int row, int column);
    // 11: a further notification of the same shape.
    virtual int on_notify(Control* sender, std::intptr_t first, std::intptr_t second);
    // 12: a scroll bar's position changed.
    virtual int on_scroll(Control* sender, int position);
    // 13: a command text (a menu choice, a soft key, "#ScreenResolution#").
    virtual int execute_command(const std::u16string& command);
    // 14: the user chose a slider value in 0..1; the slider does not move by itself.
    virtual int on_position_changed(Control* sender, double value);
    // 15, 16: a control's state or an edit box's text changed.
    virtual int on_value_changed(Control* sender);
    virtual int on_text_changed(Control* sender);
    // 17, 18: a grid's header was clicked or context-pressed.
    virtual int on_header_click(Control* sender, int column);
    virtual int on_header_context(Control* sender, int column);
    // 19: a check box's state or a list's current row changed.
    virtual int on_checked_changed(Control* sender);
    // 20: a list's hot cell changed.
    virtual int on_hot_changed(Control* sender, int row, int column);
    // 21: the focused control of a container changed. A control ignores it.
    virtual int on_focus_changed();
    // 22: the form's menu is being built; the target may fill the item.
    virtual int on_menu(MenuItem& item);
    // 23: a further notification of the same shape.
    virtual int on_notify_more(Control* sender, std::intptr_t first, std::intptr_t second);

protected:
    // Where the default slots hand a notification on; none ends it with 0.
    void set_forward(EventSink* next) { forward_ = next; }
    EventSink* forward() const { return forward_; }

private:
    EventSink* forward_ = nullptr;
};

}  // namespace skinner
