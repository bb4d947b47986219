// A label's text comes from language files and from other programs (file
// names): the first byte picks the box width, the rest is UTF-16 text. Every
// character that is not a break position or a line-break marker must come
// out again, in order: wrapping never loses text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "skin/controls/text_layout.h"

namespace {

bool is_break(char16_t c) {
    return c < 33 || c == u'\u200B';
}

// The text without break characters and markers, read as the layout reads it.
std::u16string kept(std::u16string_view text, bool markers) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (markers && text.substr(i).starts_with(skinner::kLineBreakMarker)) {
            ++i;
            continue;
        }
        if (!is_break(text[i])) out += text[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::int32_t width = data[0] % 40;
    std::u16string text;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const auto measure = [](std::u16string_view t) {
        return host::Size{static_cast<std::int32_t>(t.size()), 1};
    };
    const auto lines = skinner::lay_out_text(text, true, width, measure);
    if (lines.empty()) std::abort();
    std::u16string joined;
    for (const auto& line : lines) joined += kept(line, false);
    if (joined != kept(text, true)) std::abort();
    return 0;
}
