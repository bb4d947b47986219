/*
 * Translates between SDL keycodes and the device's virtual keys through one table read in both
 * directions, with letters and digits done by arithmetic. It also tells whether a key press will
 * arrive again as a separate text event.
 */
#include "host/display/sdl/sdl_keys.h"

#include <iterator>

#include "host/display/virtual_keys.h"

namespace host::detail {
namespace {

struct KeyPair {
    SDL_Keycode key;
    int vk;
};

// Several desktop keys share one virtual key, and a reverse lookup returns the first match, so
// VK_RETURN gives SDLK_RETURN and VK_SHIFT gives SDLK_LSHIFT. sdl_key_of never reaches the keypad
// digit rows, because its digit range answers first.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_MENU, VK_APPS},
    {SDLK_F1, VK_F1},
    {SDLK_F2, VK_F2},
    {SDLK_F3, VK_F3},
    {SDLK_F4, VK_F4},
    {SDLK_KP_0, '0'},
    {SDLK_KP_1, '1'},
    {SDLK_KP_2, '2'},
    {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'},
    {SDLK_KP_5, '5'},
    {SDLK_KP_6, '6'},
    {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'},
    {SDLK_KP_9, '9'},
};

}  // namespace

int virtual_key_of(SDL_Keycode key) {
    // SDL's letter keycodes are lower-case, so SDLK_c, two past SDLK_a, gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    for (const KeyPair& k : kKeys)
        if (k.key == key) return k.vk;
    return 0;
}

SDL_Keycode sdl_key_of(int vk) {
    if (vk >= 'A' && vk <= 'Z') return SDLK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9') return SDLK_0 + (vk - '0');
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.key;
    return SDLK_UNKNOWN;
}

bool types_text(SDL_Keycode key, Uint16 modifiers) {
    if (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
    // The keypad's digits type while Num Lock is on.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_0) return (modifiers & KMOD_NUM) != 0;
    // Only printable ASCII counts, from space up to just before DEL.
    return key >= SDLK_SPACE && key < 0x7F;
}

}  // namespace host::detail
