// Painting of the edit box: background by state, then (self-drawn) the text
// scrolled so that the caret stays inside the box, the selection strip with
// the caret as a gap or a strip, and the text anchored at the caret.
#include <algorithm>

#include "skin/edit/control_edit.h"
#include "skin/form/container.h"

namespace skinner {

namespace {

// The caret is one pixel wide and shows while blink_ is below kBlinkHalf.
constexpr int kCaretWidth = 1;
constexpr int kBlinkHalf = 5;

}  // namespace

// Read-only outranks disabled, and both outrank the hot and focused looks.
const Picture& ControlEdit::background() const {
    if (read_only_) return looks_.read_only;
    if (!is_enabled()) return looks_.disabled;
    const bool has_focus = container().has_focus(this);
    if (container().hot() == this)
        return has_focus ? looks_.highlighted_focused : looks_.highlighted;
    return has_focus ? looks_.normal_focused : looks_.normal;
}

std::u16string ControlEdit::shown_text() const {
    // One mask character per code unit: "abc" with '*' shows "***".
    return password_char_ != 0 ? std::u16string(text_.size(), password_char_) : text_;
}

// ends_[i] is the width of the first i + 1 characters, measured as a whole prefix each time, so
// the cost grows with the square of the length.
void ControlEdit::measure() {
    const Font& font = read_only_ ? looks_.read_only_font
                                  : (is_enabled() ? looks_.normal_font : looks_.disabled_font);
    const std::u16string shown = shown_text();
    ends_.resize(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        ends_[i] = font.measure_text(std::u16string_view(shown).substr(0, i + 1)).width;
}

bool ControlEdit::caret_shows() const {
    // No caret while dragging, in the second half of the blink or without focus.
    return !dragging_ && blink_ < kBlinkHalf && container().has_focus(this);
}

void ControlEdit::paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) {
    background().draw(dc, position(), size());
    if (self_drawn()) paint_text(dc);
    Control::paint(dc, dirty_origin, dirty_size);
}

void ControlEdit::paint_text(host::DeviceContext& dc) {
    const Font& font = read_only_ ? looks_.read_only_font
                                  : (is_enabled() ? looks_.normal_font : looks_.disabled_font);
    const Color& colour = read_only_ ? looks_.read_only_color
                                     : (is_enabled() ? looks_.normal_color : looks_.disabled_color);
    const std::u16string shown = shown_text();
    measure();

    const int x0 = position().x + looks_.border_min.x;
    const int y0 = position().y + looks_.border_min.y;
    const int w = size().width - looks_.border_min.x - looks_.border_max.x;
    const int h = size().height - looks_.border_min.y - looks_.border_max.y;
    // Borders leaving no room inside draw no text.
    if (w <= 0 || h <= 0) return;

    const int total = width_before(static_cast<int>(shown.size()));
    const int before_caret = width_before(caret_);
    const int room = w - kCaretWidth;
    // Scroll is clamped so the text end never leaves a gap on the right, the start never on the
    // left, and the caret stays in [0, room]. With w = 50 (room 49), text 80 wide, caret at 70 and
    // scroll 0, the last step makes scroll -21 and the caret sits at 49.
    if (total + scroll_ < room) scroll_ = room - total;
    if (scroll_ > 0) scroll_ = 0;
    if (before_caret + scroll_ < 0) scroll_ = -before_caret;
    if (before_caret + scroll_ > room) scroll_ += room - (before_caret + scroll_);

    const bool caret = caret_shows();
    const int from = std::min(anchor_, caret_);
    const int to = std::max(anchor_, caret_);
    const int start = width_before(from);
    const int end = width_before(to);
    // The caret is drawn with the selection picture: as a leading pixel (k) when it stands at the
    // selection's start, or as a trailing pixel (l) otherwise, which alone is the caret when
    // nothing is selected.
    const int k = caret && from != to && caret_ < anchor_ ? kCaretWidth : 0;
    const int l = caret && k == 0 ? kCaretWidth : 0;
    int x = start + scroll_ + k;
    int width = end - start + l - k;
    // The strip is cut to the visible box.
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (x + width >= w) width = w - x;
    // The clip is saved and restored around the clipped drawing.
    const host::DeviceContext::State saved = dc.save();
    dc.intersect_clip({x0, y0, w, h});
    if (width > 0) looks_.selection.draw(dc, {x0 + x, y0}, {width, h});

    // The text: the part before the caret ends at the caret, the rest starts
    // there; selected characters take the selection colour.
    const Color& selected =
        container().has_focus(this) ? looks_.selection_focused_color : looks_.selection_color;
    // Each run is placed relative to the caret's screen x.
    const int caret_x = x0 + scroll_ + before_caret;
    auto draw_run = [&](int a, int b) {  // characters [a, b), placed from the caret
        if (a >= b) return;
        const int left = caret_x + width_before(a) - before_caret;
        const int right = caret_x + width_before(b) - before_caret;
        const bool inside = a >= from && b <= to && from != to;
        font.draw_text(
            dc, inside ? selected : colour,
            std::u16string_view(shown).substr(static_cast<size_t>(a), static_cast<size_t>(b - a)),
            {left, y0}, {right - left, h}, 0, 1);
    };
    const int n = static_cast<int>(shown.size());
    // Runs split at the selection's ends and at the caret.
    int cuts[] = {0, from, to, caret_, n};
    // Sorting the five cuts gives four runs; equal cuts give empty runs that draw_run skips, and a
    // run wholly inside a selection takes the selected colour.
    std::sort(std::begin(cuts), std::end(cuts));
    for (int i = 0; i + 1 < 5; ++i) draw_run(cuts[i], cuts[i + 1]);
    dc.restore(saved);
}

}  // namespace skinner
