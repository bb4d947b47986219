/*
 * Defines the three keyboard pages as key lists built once and kept for the process, and maps keys
 * to and from screen positions. Each page is built by chaining builder calls: characters take one
 * column each, other keys a chosen width, and each row fills all twelve columns. Rectangles and
 * hit tests divide the panel below its top line into a 4-by-12 grid by integer arithmetic.
 * Character keys map to virtual keys only for ASCII letters and digits.
 */
#include "host/sip/sip_layout.h"

#include <algorithm>
#include <vector>

#include "host/display/virtual_keys.h"

namespace host::sip {
namespace {

// Builds a page row by row: characters one column each, other keys as wide
// as asked.
class PageBuilder {
public:
    PageBuilder& chars(std::u16string_view lower, std::u16string_view upper) {
        for (size_t i = 0; i < lower.size(); ++i)
            add({SipAction::character, lower[i], i < upper.size() ? upper[i] : lower[i]}, 1);
        return *this;
    }
    PageBuilder& chars(std::u16string_view same) { return chars(same, same); }
    PageBuilder& key(SipAction action, int width) {
        add({action}, width);
        return *this;
    }
    PageBuilder& next_row() {
        ++row_;
        column_ = 0;
        return *this;
    }
    // The bottom row every page shares: the page key, the alphabet, the
    // space bar and the caret keys.
    PageBuilder& bottom_row(SipAction page_key) {
        // The widths 2+2+6+1+1 fill all twelve columns.
        return next_row()
            .key(page_key, 2)
            .key(SipAction::alphabet, 2)
            .key(SipAction::space, 6)
            .key(SipAction::left, 1)
            .key(SipAction::right, 1);
    }
    std::vector<SipKey> done() { return std::move(keys_); }

private:
    void add(SipKey k, int width) {
        k.row = row_;
        k.column = column_;
        k.width = width;
        column_ += width;
        keys_.push_back(k);
    }

    std::vector<SipKey> keys_;
    int row_ = 0;
    int column_ = 0;
};

// The rows are 10 letters plus a 2-wide backspace, 9 letters plus '-' plus a 2-wide Enter, and a
// 2-wide Shift plus 7 letters plus 3 marks, each 12 columns.
std::vector<SipKey> latin() {
    return PageBuilder()
        .chars(u"qwertyuiop", u"QWERTYUIOP")
        .key(SipAction::backspace, 2)
        .next_row()
        .chars(u"asdfghjkl", u"ASDFGHJKL")
        .chars(u"-")
        .key(SipAction::enter, 2)
        .next_row()
        .key(SipAction::shift, 2)
        .chars(u"zxcvbnm", u"ZXCVBNM")
        .chars(u",._")
        .bottom_row(SipAction::symbols)
        .done();
}

std::vector<SipKey> cyrillic() {
    return PageBuilder()
        .chars(u"йцукенгшщзхъ", u"ЙЦУКЕНГШЩЗХЪ")
        .next_row()
        .chars(u"фывапролджэ", u"ФЫВАПРОЛДЖЭ")
        .key(SipAction::backspace, 1)
        .next_row()
        .key(SipAction::shift, 1)
        .chars(u"ячсмитьбюё", u"ЯЧСМИТЬБЮЁ")
        .key(SipAction::enter, 1)
        .bottom_row(SipAction::symbols)
        .done();
}

std::vector<SipKey> symbols() {
    return PageBuilder()
        .chars(u"1234567890")
        .key(SipAction::backspace, 2)
        .next_row()
        .chars(u"@#$%&-_=+'")
        .key(SipAction::enter, 2)
        .next_row()
        .chars(u"!?,.;:()[]{}")
        .bottom_row(SipAction::letters)
        .done();
}

// The panel below its top line, where the rows lie.
Rect key_area(const Rect& panel, int scale) {
    // This leaves out the top line, one scale unit high, that the painter draws; the height never
    // goes below 0.
    return Rect(panel.x, panel.y + scale, panel.width, std::max(0, panel.height - scale));
}

}  // namespace

std::span<const SipKey> sip_keys(SipPage page) {
    // Built on the first call and indexed in enum order, so the returned spans stay valid for the
    // rest of the process.
    static const std::vector<SipKey> pages[] = {latin(), cyrillic(), symbols()};
    return pages[static_cast<int>(page)];
}

Rect sip_key_rect(const SipKey& key, const Rect& panel, int scale) {
    const Rect area = key_area(panel, scale);
    // For example, a 240-wide area gives a key at column 2 of width 2 the span 40 to 80. After one
    // scale unit is taken off each side at scale 1, that is 38 pixels starting at 41.
    const int x0 = area.x + area.width * key.column / kSipColumns;
    const int x1 = area.x + area.width * (key.column + key.width) / kSipColumns;
    const int y0 = area.y + area.height * key.row / kSipRows;
    const int y1 = area.y + area.height * (key.row + 1) / kSipRows;
    const Rect cell(x0, y0, x1 - x0, y1 - y0);
    return Rect(cell.x + scale, cell.y + scale, std::max(0, cell.width - 2 * scale),
                std::max(0, cell.height - 2 * scale));
}

const SipKey* sip_key_at(SipPage page, const Rect& panel, int scale, Point p) {
    const Rect area = key_area(panel, scale);
    if (!panel.contains(p) || area.empty()) return nullptr;
    // Integer division picks the grid cell, gaps included. The clamp keeps the bottom and right
    // edges, and the top line where the offset is negative, inside the grid. An empty area (a
    // panel no taller than scale) returns null instead of dividing by zero.
    const int row = std::clamp((p.y - area.y) * kSipRows / area.height, 0, kSipRows - 1);
    const int column = std::clamp((p.x - area.x) * kSipColumns / area.width, 0, kSipColumns - 1);
    for (const SipKey& k : sip_keys(page))
        if (k.row == row && column >= k.column && column < k.column + k.width) return &k;
    return nullptr;
}

int sip_virtual_key(const SipKey& key) {
    switch (key.action) {
        case SipAction::backspace:
            return VK_BACK;
        case SipAction::enter:
            return VK_RETURN;
        case SipAction::space:
            return VK_SPACE;
        case SipAction::left:
            return VK_LEFT;
        case SipAction::right:
            return VK_RIGHT;
        case SipAction::character:
            break;
        default:
            return 0;
    }
    // Latin letters map to the upper-case ASCII key codes and digits to their own codes. Cyrillic
    // letters and punctuation give 0, so only the character is sent.
    const char16_t c = key.lower;
    if (c >= u'a' && c <= u'z') return 'A' + (c - u'a');
    if (c >= u'0' && c <= u'9') return c;
    return 0;
}

}  // namespace host::sip
