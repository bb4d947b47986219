#pragma once
// What a skin font is: a height in points drawn at the skin's scale, bold,
// italic, underline and a face name. Descriptions order by scale, then height,
// then bold, italic and underline, then face: the key of the shared fonts.
#include <compare>
#include <cstdint>
#include <string>
#include <tuple>

#include "skin/file/font_spec.h"

namespace skinner {

struct FontDescription {
    std::int32_t height = 12;  // points
    std::int32_t scale = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::u16string face = u"Tahoma";

    static FontDescription from_spec(const FontSpec& spec, std::int32_t scale);

    // The character height in pixels at 96 pixels per inch, rounded half up.
    std::int32_t pixel_height() const;

    auto operator<=>(const FontDescription& o) const {
        return std::tie(scale, height, bold, italic, underline, face) <=>
               std::tie(o.scale, o.height, o.bold, o.italic, o.underline, o.face);
    }
    bool operator==(const FontDescription&) const = default;
};

}  // namespace skinner
