#pragma once
// Names for new ringtones, claimed atomically: a name is taken by creating the
// file exclusively, so two programs (two cutters, or the program beside a
// script) that propose names at the same moment never get the same one, and
// an existing file is never written over by accident.
#include <string>

namespace audio {

enum class Claim {
    claimed,  // the file did not exist and now does, empty, for the caller
    taken,    // it exists already (every candidate, for claim_ringtone_path)
    failed,   // it cannot be created: no such folder, no permission, ...
};

// Creates `path` exclusively.
Claim claim_file(const std::u16string& path);

// Claims folder + "\" + base + "_001." + extension, or _002 ... the first
// candidate that can be created; `path` gets the claimed name. A base so long
// that a candidate would reach 256 characters is shortened and marked with
// "~". taken when _001 to _999 all exist; failed when the folder refuses.
Claim claim_ringtone_path(const std::u16string& folder, const std::u16string& base,
                          const std::u16string& extension, std::u16string& path);

}  // namespace audio
