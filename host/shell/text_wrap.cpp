/*
 * Splits the text at every line feed, dropping a carriage return before it, and wraps each
 * paragraph on its own, so all lines come out in order in one vector. A paragraph adds word after
 * word to the current line while the font measures the joined line within the width. A word wider
 * than the whole width is cut into pieces that fit. An empty paragraph still yields one empty
 * line, and the width is never taken below 1.
 */
#include "host/shell/text_wrap.h"

namespace host::detail {
namespace {

// Lines of one paragraph (no line feeds in it).
void wrap_paragraph(const DeviceFont& font, std::u16string_view text, int width,
                    std::vector<std::u16string>& out) {
    std::u16string line;
    size_t i = 0;
    while (i < text.size()) {
        const size_t space = text.find(u' ', i);
        const size_t end = space == std::u16string_view::npos ? text.size() : space;
        const std::u16string_view word = text.substr(i, end - i);
        std::u16string candidate =
            line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
        // The first word of a line is taken even when too wide, so a line is never empty, and the
        // loop below cuts it. For example, with 10-pixel characters and width 25, "abc de" gives
        // "ab", "c", "de".
        if (font.measure(candidate).width <= width || line.empty()) {
            line = std::move(candidate);
        } else {
            out.push_back(std::move(line));
            line = std::u16string(word);
        }
        // A word wider than the whole line is cut where it must be.
        while (font.measure(line).width > width && line.size() > 1) {
            size_t fit = line.size() - 1;
            while (fit > 1 && font.measure(std::u16string_view(line).substr(0, fit)).width > width)
                --fit;
            out.push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
        i = end + 1;
    }
    out.push_back(std::move(line));
}

}  // namespace

std::vector<std::u16string> wrap_text(const DeviceFont& font, std::u16string_view text, int width) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find(u'\n', start);
        std::u16string_view paragraph = text.substr(
            start, feed == std::u16string_view::npos ? std::u16string_view::npos : feed - start);
        if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.remove_suffix(1);
        wrap_paragraph(font, paragraph, std::max(width, 1), lines);
        if (feed == std::u16string_view::npos) break;
        start = feed + 1;
    }
    return lines;
}

}  // namespace host::detail
