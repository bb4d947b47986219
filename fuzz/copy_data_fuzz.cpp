// Copy data comes from any process of the device: the first byte picks the
// record's data type, the rest is its data, handed over at every byte count
// and alignment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "skin/form/copy_data_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const host::CopyData record{data[0] % 2u, static_cast<uint32_t>(size - 1),
                                size > 1 ? data + 1 : nullptr};
    const auto text = skinner::copy_data_text(&record);
    if (record.data_type != 0) {
        if (text) std::abort();  // another data type is never taken
        return 0;
    }
    if (!text || text->size() != (size - 1) / 2) std::abort();
    return 0;
}
