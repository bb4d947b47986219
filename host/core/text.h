#pragma once
// Text conversions. Every text inside the program is UTF-16 (std::u16string);
// narrow texts meet it in the "ANSI code page", which here is UTF-8 with
// Windows-1252 standing in for each byte that is not part of valid UTF-8, so
// that old 8-bit files (ID3v1 titles, language files) still read sensibly.
#include <string>
#include <string_view>

namespace host {

// Strict UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);

// The ANSI code page: valid UTF-8 sequences decode as UTF-8, every other byte
// as its Windows-1252 character.
std::u16string ansi_to_wide(std::string_view text);
// The reverse direction writes UTF-8.
std::string wide_to_ansi(std::u16string_view text);

// ASCII-only lower case, as used for comparing device paths and patterns.
char16_t to_lower(char16_t c);
std::u16string to_lower(std::u16string_view text);

// Convenience for literals in code and tests: u"..." is preferred, this is for
// runtime narrow texts known to be UTF-8.
inline std::u16string w(std::string_view utf8) {
    return utf8_to_utf16(utf8);
}

}  // namespace host
