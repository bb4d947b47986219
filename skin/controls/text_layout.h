#pragma once
// Breaking a label's text into lines. The layout only measures; it never
// draws, so a label, a message form or a test can run it over any measure.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/geometry.h"

namespace skinner {

// Width and height of a text drawn on one line.
using MeasureText = std::function<host::Size(std::u16string_view)>;

// The two characters backslash and "n": a line break written inside a
// language text that cannot hold a real line feed.
inline constexpr std::u16string_view kLineBreakMarker = u"\\n";

// Without `wrap` the whole text is one line, line feeds and markers included.
// With `wrap` the text is broken at spaces, control characters and zero-width
// spaces wherever the line would be wider than `available_width`, and always
// at a line feed or the marker (the marker itself is dropped). A word wider
// than the width stays whole on its own line. Always at least one line.
std::vector<std::u16string> lay_out_text(std::u16string_view text, bool wrap,
                                         std::int32_t available_width, const MeasureText& measure);

}  // namespace skinner
