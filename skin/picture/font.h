#pragma once
// A font of the skin: a value handle to a shared device font, one per distinct
// description, destroyed with the last handle. Text is one line, drawn on a
// transparent background. User-interface thread only.
#include <memory>
#include <string>
#include <string_view>

#include "host/gfx/device_context.h"
#include "skin/picture/color.h"
#include "skin/picture/font_description.h"

namespace skinner {

struct FontRep {
    FontDescription description;
    // Null when the font could not be created: its text is neither drawn nor measured.
    std::unique_ptr<host::DeviceFont> device_font;
};

class Font {
public:
    // No font: draws nothing, measures (0, 0).
    Font() = default;
    explicit Font(const FontDescription& description);

    bool has_font() const { return rep_ && rep_->device_font; }
    const FontDescription* description() const { return rep_ ? &rep_->description : nullptr; }
    const host::DeviceFont* device_font() const { return rep_ ? rep_->device_font.get() : nullptr; }

    // Alignments: 0, 1, 2 = left, centre, right and top, centre, bottom.
    void draw_text(host::DeviceContext& dc, const Color& colour, std::u16string_view text,
                   host::Point position, host::Size size, int horizontal, int vertical) const;
    // As draw_text; a text wider than the rectangle is cut to the longest
    // prefix that leaves room for "…", and "…" is drawn after it.
    void draw_text_ellipsis(host::DeviceContext& dc, const Color& colour, std::u16string_view text,
                            host::Point position, host::Size size, int horizontal,
                            int vertical) const;
    // Width and height of the text on one line; (0, 0) without a font,
    // width 0 for an empty text.
    host::Size measure_text(std::u16string_view text) const;

    friend bool operator==(const Font& a, const Font& b) { return a.rep_ == b.rep_; }

private:
    std::shared_ptr<const FontRep> rep_;
};

// How many distinct fonts are alive (for tests of the sharing).
std::size_t live_font_count();

}  // namespace skinner
