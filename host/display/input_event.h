#pragma once
// One piece of input as a display backend reports it, in screen pixels,
// before it becomes messages (input_router.h).
#include <string>

#include "host/gfx/geometry.h"

namespace host::detail {

struct InputEvent {
    enum class Kind {
        pointer_move,
        pointer_down,
        pointer_up,
        key_down,
        key_up,
        text,        // typed text, as WM_CHAR
        resize,      // the desktop window's new size: a change of screen resolution
        close,       // the desktop window's close button
        focus_lost,  // the desktop window lost the keyboard focus
        expose,      // the desktop window must be shown again whole
        drop_file,   // a file dropped onto the desktop window: its host path in text
        wheel,       // the wheel turned at the pointer
    };
    Kind kind = Kind::pointer_move;
    Point point;                // pointer events
    int button = 1;             // pointer down/up: 1 left, 2 right
    int notches = 0;            // wheel: notches turned, positive away from the user
    int vk = 0;                 // key events: the device's virtual key
    bool repeat = false;        // key down: auto-repeat
    bool text_follows = false;  // key down: its character comes as a text event
    std::u16string text;        // text
    Size size;                  // resize
};

}  // namespace host::detail
