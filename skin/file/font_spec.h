#pragma once
// A font spec of the skin's name list: "height bold italic underline face",
// for example "12 1 0 0 Tahoma". The face is the whole rest of the text,
// spaces included.
#include <string>
#include <string_view>

namespace skinner {

struct FontSpec {
    int height = 12;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::u16string face = u"Tahoma";
    bool operator==(const FontSpec&) const = default;
};

// Reading stops at the first field that is not a number; later fields keep
// their defaults, and a height that is not a number reads as 0. Never fails.
FontSpec parse_font_spec(std::u16string_view spec);

}  // namespace skinner
