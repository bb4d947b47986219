#pragma once
// The desktop's keys as the device's virtual keys (the keyboard map of the
// program: F1/F2 the soft keys, Backspace the Back key, Enter the action key).
#include <SDL.h>

namespace host::detail {

// 0 for a key the device has no use for.
int virtual_key_of(SDL_Keycode key);
// The desktop key of a virtual key (for injected input); SDLK_UNKNOWN for none.
SDL_Keycode sdl_key_of(int vk);
// Whether the key gives a character that arrives as text input of its own.
bool types_text(SDL_Keycode key, Uint16 modifiers);

}  // namespace host::detail
