/*
 * Parses and checks screen sizes written as width x height, and lowers ASCII letters.
 */
#include "host/display/screen_size.h"

#include <charconv>

#include "host/gfx/surface.h"

namespace host::detail {
namespace {

bool parse_side(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be a number, so "12a" and "+5" fail, and so does empty text.
    return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

bool valid_screen_size(Size size) {
    return size.width >= 1 && size.height >= 1 && size.width <= Surface::kMaxSide &&
           size.height <= Surface::kMaxSide;
}

bool parse_screen_size(std::string_view text, Size& out) {
    // Empty text leaves out unchanged and succeeds.
    if (text.empty()) return true;
    // The first x or X splits: "640x480" gives 640 by 480, while "640x480x2" fails on the height.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    Size size;
    if (!parse_side(text.substr(0, x), size.width) || !parse_side(text.substr(x + 1), size.height))
        return false;
    if (!valid_screen_size(size)) return false;
    out = size;
    return true;
}

std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace host::detail
