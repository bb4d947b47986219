#pragma once
// Sets a file as the telephone's ring tone. The handheld shell's sound
// function does not exist here, so the registry value it would have written
// is written directly: "Sound" under
// HKEY_CURRENT_USER\ControlPanel\Sounds\RingTone0. False when that fails.
#include <string>

namespace app {

inline constexpr char16_t kRingToneKey[] = u"HKEY_CURRENT_USER\\ControlPanel\\Sounds\\RingTone0";

bool assign_ringtone(const std::u16string& path);

}  // namespace app
