#pragma once
// Word steps of an edit box: spaces are the characters the system's space
// test accepts; a word is a run of other characters.
#include <string_view>

namespace skinner {

bool is_edit_space(char16_t c);
// From `at`, left over spaces, then to the start of the word before them.
int word_start_left(std::u16string_view text, int at);
// From `at`, right over the word, then over the spaces after it.
int word_end_right(std::u16string_view text, int at);

}  // namespace skinner
