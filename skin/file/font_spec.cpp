/*
 * Turns a font spec text into a FontSpec. SpecReader keeps a position in the text, and each
 * number() call consumes one signed integer field. parse_font_spec reads the height, then bold,
 * italic and underline in that order. It then takes the rest, with leading spaces skipped, as the
 * face.
 */
#include "skin/file/font_spec.h"

#include <algorithm>
#include <optional>

namespace skinner {

namespace {

// Heights beyond this are no font anyone means; the bound keeps the pixel
// arithmetic of font creation far from overflow.
constexpr long max_height = 32767;

bool is_space(char16_t c) {
    // ASCII only: space, plus tab through carriage return.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool is_digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

class SpecReader {
public:
    explicit SpecReader(std::u16string_view text) : text_(text) {}

    void skip_space() {
        while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
    }

    // Optional white space, optional sign, at least one digit.
    std::optional<long> number() {
        skip_space();
        std::size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == u'+' || text_[p] == u'-'))
            negative = text_[p++] == u'-';
        // A lone sign or any non-digit is no number. The position then stays past the skipped
        // spaces, and the caller stops reading.
        if (p >= text_.size() || !is_digit(text_[p])) return std::nullopt;
        long value = 0;
        for (; p < text_.size() && is_digit(text_[p]); ++p)
            value = std::min(value * 10 + (text_[p] - u'0'), max_height);
        pos_ = p;
        return negative ? -value : value;
    }

    std::u16string_view rest() const { return text_.substr(pos_); }

private:
    std::u16string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

FontSpec parse_font_spec(std::u16string_view spec) {
    FontSpec font;
    SpecReader reader(spec);
    const std::optional<long> height = reader.number();
    // A spec without a leading number gets height 0, not the default 12.
    font.height = static_cast<int>(height.value_or(0));
    if (!height) return font;
    for (bool* flag : {&font.bold, &font.italic, &font.underline}) {
        const std::optional<long> value = reader.number();
        if (!value) return font;
        *flag = *value != 0;
    }
    reader.skip_space();
    // An empty rest keeps the default face. Trailing spaces stay part of the face.
    if (!reader.rest().empty()) font.face = std::u16string(reader.rest());
    return font;
}

}  // namespace skinner
