/*
 * Moves a caret by words in UTF-16 text. A word is a run of characters that is_edit_space rejects.
 * word_start_left and word_end_right each make two passes, one over spaces and one over word
 * characters, in opposite orders.
 */
#include "skin/edit/edit_words.h"

namespace skinner {

bool is_edit_space(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// `at` must lie in 0..size. For example, in "ab  cd" with at 4, the first loop stops at 2 and the
// second at 0, so the caret moves from the start of "cd" to the start of "ab".
int word_start_left(std::u16string_view text, int at) {
    while (at > 0 && is_edit_space(text[static_cast<size_t>(at - 1)])) --at;
    while (at > 0 && !is_edit_space(text[static_cast<size_t>(at - 1)])) --at;
    return at;
}

int word_end_right(std::u16string_view text, int at) {
    const int n = static_cast<int>(text.size());
    while (at < n && !is_edit_space(text[static_cast<size_t>(at)])) ++at;
    while (at < n && is_edit_space(text[static_cast<size_t>(at)])) ++at;
    return at;
}

}  // namespace skinner
