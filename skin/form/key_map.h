#pragma once
// The engine's key for a virtual key of a key message.
#include <cstdint>

#include "platform/services/key_code.h"

namespace skinner {

// Backspace, Tab, Enter, Shift, Ctrl, Alt, Esc, Space, Page Up/Down, End,
// Home, the arrows, Insert, Delete, digits, letters, the context-menu key and
// F3/F4 (call, end call) have keys; everything else is key_none.
platform::KeyCode key_from_virtual(std::uintptr_t vk);

}  // namespace skinner
