/*
 * Maps a key message's virtual key to the engine's key: the digit and letter ranges by offset, a
 * fixed list of other keys by case, and anything else to key_none.
 */
#include "skin/form/key_map.h"

#include "host/display/virtual_keys.h"

namespace skinner {

platform::KeyCode key_from_virtual(std::uintptr_t vk) {
    // Digits and capital letters are matched by their character codes; '7' gives key_0 + 7, so the
    // engine's digit keys and letter keys must each run consecutively.
    if (vk >= '0' && vk <= '9') return static_cast<platform::KeyCode>(platform::key_0 + (vk - '0'));
    if (vk >= 'A' && vk <= 'Z') return static_cast<platform::KeyCode>(platform::key_a + (vk - 'A'));
    switch (static_cast<int>(vk)) {
        case host::VK_BACK:
            return platform::key_backspace;
        case host::VK_TAB:
            return platform::key_tab;
        case host::VK_RETURN:
            return platform::key_enter;
        case host::VK_SHIFT:
            return platform::key_shift;
        case host::VK_CONTROL:
            return platform::key_ctrl;
        case host::VK_MENU:
            return platform::key_alt;
        case host::VK_ESCAPE:
            return platform::key_esc;
        case host::VK_SPACE:
            return platform::key_space;
        case host::VK_PRIOR:
            return platform::key_pageup;
        case host::VK_NEXT:
            return platform::key_pagedown;
        case host::VK_END:
            return platform::key_end;
        case host::VK_HOME:
            return platform::key_home;
        case host::VK_LEFT:
            return platform::key_left;
        case host::VK_UP:
            return platform::key_up;
        case host::VK_RIGHT:
            return platform::key_right;
        case host::VK_DOWN:
            return platform::key_down;
        case host::VK_INSERT:
            return platform::key_insert;
        case host::VK_DELETE:
            return platform::key_del;
        case host::VK_APPS:
            return platform::key_contextmenu;
        case host::VK_F3:
            return platform::key_call_make;
        case host::VK_F4:
            return platform::key_call_end;
        // Any code not listed, including the function keys other than F3 and F4, gives key_none.
        default:
            return platform::key_none;
    }
}

}  // namespace skinner
