#include "skin/picture/font_description.h"

namespace skinner {

FontDescription FontDescription::from_spec(const FontSpec& spec, std::int32_t scale) {
    FontDescription d;
    d.height = spec.height;
    d.scale = scale;
    d.bold = spec.bold;
    d.italic = spec.italic;
    d.underline = spec.underline;
    d.face = spec.face;
    return d;
}

std::int32_t FontDescription::pixel_height() const {
    // Floor division, so that half a pixel rounds up for negative sizes too.
    const std::int64_t n = std::int64_t{height} * scale * 96 + 36;
    const std::int64_t q = n >= 0 ? n / 72 : -((-n + 71) / 72);
    return static_cast<std::int32_t>(q);
}

}  // namespace skinner
