# Writes the bytes of INPUT as a C++ source defining
#   const unsigned char app::kAppIconPng[];  and  kAppIconPngSize
# so that the window icon travels inside the binary. Run with cmake -P.
file(READ ${INPUT} _hex HEX)
string(LENGTH "${_hex}" _digits)
math(EXPR _size "${_digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " _bytes "${_bytes}")
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT} by app_icon_embed.cmake; do not edit.
#include <cstddef>

namespace app {

extern const unsigned char kAppIconPng[];
extern const std::size_t kAppIconPngSize;
const unsigned char kAppIconPng[] = {
    ${_bytes}
};
const std::size_t kAppIconPngSize = ${_size};

}  // namespace app
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
