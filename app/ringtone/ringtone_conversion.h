#pragma once
// Runs the conversion job for the save workflow without a progress window:
// the job writes a temporary file beside the destination, which replaces the
// destination by a rename only once the job completed, so an old file of
// that name survives a failure. The user-interface thread keeps serving its
// windows meanwhile (under the wait cursor).
#include <cstdint>
#include <string>

namespace app {

enum class ConversionResult { made, no_room, failed };

ConversionResult convert_fragment(const std::u16string& source, const std::u16string& destination,
                                  int64_t start, int64_t end);

}  // namespace app
