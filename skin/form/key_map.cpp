#include "skin/form/key_map.h"

#include "host/display/virtual_keys.h"

namespace skinner {

KeyCode key_from_virtual(std::uintptr_t vk) {
    if (vk >= '0' && vk <= '9') return static_cast<KeyCode>(KEY_0 + (vk - '0'));
    if (vk >= 'A' && vk <= 'Z') return static_cast<KeyCode>(KEY_A + (vk - 'A'));
    switch (static_cast<int>(vk)) {
        case host::VK_BACK:
            return KEY_BACKSPACE;
        case host::VK_TAB:
            return KEY_TAB;
        case host::VK_RETURN:
            return KEY_ENTER;
        case host::VK_SHIFT:
            return KEY_SHIFT;
        case host::VK_CONTROL:
            return KEY_CTRL;
        case host::VK_MENU:
            return KEY_ALT;
        case host::VK_ESCAPE:
            return KEY_ESC;
        case host::VK_SPACE:
            return KEY_SPACE;
        case host::VK_PRIOR:
            return KEY_PAGEUP;
        case host::VK_NEXT:
            return KEY_PAGEDOWN;
        case host::VK_END:
            return KEY_END;
        case host::VK_HOME:
            return KEY_HOME;
        case host::VK_LEFT:
            return KEY_LEFT;
        case host::VK_UP:
            return KEY_UP;
        case host::VK_RIGHT:
            return KEY_RIGHT;
        case host::VK_DOWN:
            return KEY_DOWN;
        case host::VK_INSERT:
            return KEY_INSERT;
        case host::VK_DELETE:
            return KEY_DEL;
        case host::VK_APPS:
            return KEY_CONTEXTMENU;
        case host::VK_F3:
            return KEY_CALL_MAKE;
        case host::VK_F4:
            return KEY_CALL_END;
        default:
            return KEY_NONE;
    }
}

}  // namespace skinner
