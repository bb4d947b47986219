#include "skin/form/copy_data_text.h"

#include <cstring>

namespace skinner {

std::optional<std::u16string> copy_data_text(const host::CopyData* record) {
    if (record == nullptr) return std::u16string();
    if (record->data_type != 0) return std::nullopt;
    if (record->data == nullptr) return std::u16string();
    std::u16string text(record->size / sizeof(char16_t), u'\0');
    // memcpy: the sender's bytes need not be aligned for char16_t.
    if (!text.empty()) std::memcpy(text.data(), record->data, text.size() * sizeof(char16_t));
    return text;
}

}  // namespace skinner
