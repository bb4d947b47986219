#pragma once
// The device class the skin is drawn for: a Smartphone (two soft keys, no
// touch screen) or a Pocket PC.
#include <string_view>

namespace skinner {

// True on a Smartphone: the platform type text equals "smartphone" ignoring
// case. Asked once per process (and logged), then cached.
bool is_smartphone();

// Device letters of a skin or of a form variant: empty suits every device,
// otherwise they must hold "S" on a Smartphone and "P" on a Pocket PC.
bool good_for_device(std::u16string_view letters);
bool good_for_device(std::u16string_view letters, bool smartphone);

}  // namespace skinner
