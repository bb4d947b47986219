#pragma once
// The text another process hands a form as copy data (a second copy of the
// program passes its command line this way). The record comes from outside
// and is taken as untrusted.
#include <optional>
#include <string>

#include "host/window/message.h"

namespace skinner {

// The UTF-16 text of a copy-data record of data type 0: the whole units that
// fit its byte count (an odd last byte is dropped); a missing record, null
// data or a size of 0 is an empty text. Any other data type is refused
// (nothing).
std::optional<std::u16string> copy_data_text(const host::CopyData* record);

}  // namespace skinner
