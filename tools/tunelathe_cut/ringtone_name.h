#pragma once
// The name the save workflow proposes for a new ringtone: the source's base
// name, "_", three digits and the extension, the first that is free.
#include <string>

namespace cut {

// folder + "\" + base + "_001." + extension, or _002 ... the first candidate
// that does not exist (the one for 999 when all do). A base so long that a
// candidate would reach 256 characters is shortened and marked with "~".
std::u16string unique_ringtone_path(const std::u16string& folder, const std::u16string& base,
                                    const std::u16string& extension);

}  // namespace cut
