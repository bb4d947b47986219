#pragma once
// The desktop's clipboard through SDL, reached only when the display has SDL
// loaded already (the library is looked up, never loaded from here).
#include <optional>
#include <string>
#include <string_view>

namespace host::detail {

// False when SDL is not loaded or refused the text.
bool desktop_set_text(std::u16string_view text);
// The desktop's text; nullopt when SDL is not loaded; empty when there is none.
std::optional<std::u16string> desktop_get_text();

}  // namespace host::detail
