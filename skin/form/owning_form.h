#pragma once
// What a container and its controls ask of the form they belong to: a part of
// the form to repaint, form timers, and the window that owns message boxes.
// A Form supplies these for itself and for every panel inside it.
#include <cstdint>

#include "host/gfx/geometry.h"
#include "host/window/message.h"

namespace skinner {

class Form;

class OwningForm {
public:
    // Adds the rectangle (form client coordinates) to the area to repaint.
    virtual void invalidate(host::Point origin, host::Size size) = 0;
    // Starts a repeating form timer; its WM_TIMER reaches every control as
    // on_timer_event(id). Ids start at 1 and are never reused; 0 means failure.
    virtual std::uint32_t set_timer(double seconds) = 0;
    virtual void kill_timer(std::uint32_t id) = 0;
    // The window message boxes about the form are owned by (none is fine).
    virtual host::Hwnd window() const = 0;
    // The Form itself when the owner is one (controls of the next layers
    // register buttons and menus with it); none for a bare owner in tests.
    virtual Form* as_form() { return nullptr; }

protected:
    ~OwningForm() = default;
};

}  // namespace skinner
