/*
 * Builds a scrolling panel's two bars from skin kinds and reads its margin and bar-size
 * properties, then fits one content control inside them. layout_content works out which bars the
 * content needs, shrinks the content area by their size and shows only those bars. place_bars then
 * sets the bars along the right and bottom edges of that stored area, so it has to run after
 * layout_content. The wheel gesture moves only the vertical bar.
 */
#include "skin/scroll/control_scroll_view.h"

namespace skinner {
namespace {

// An empty kind name gives an unskinned bar. Bars never take the focus and start hidden until
// layout_content shows the ones it needs.
std::unique_ptr<ControlScrollBar> make_bar(Container& c, const std::u16string& kind) {
    auto bar = std::make_unique<ControlScrollBar>(
        c, kind, kind.empty() ? Control::mode_not_skinned : Control::mode_kind);
    bar->set_want_focus(false);
    bar->set_visible(false);
    return bar;
}

}  // namespace

ControlScrollView::ControlScrollView(Container& container, std::u16string name, int mode)
    : ControlPanel(container, std::move(name), mode) {
    read_view_properties(true);
}

ControlScrollView::ControlScrollView(Container& container, std::u16string name, int mode,
                                     NoContentMargins)
    : ControlPanel(container, std::move(name), mode) {
    read_view_properties(false);
}

void ControlScrollView::read_view_properties(bool content_margins) {
    scroll_width_ = scaled_integer_property(u"ScrollWidth", 0);
    // Each "Max"/height property defaults to its "Min"/width partner, so one value can size both
    // bars and both sides.
    scroll_height_ = scaled_integer_property(u"ScrollHeight", scroll_width_);
    if (content_margins) {
        border_min_ = point_property(u"BorderMin", {0, 0});
        border_max_ = point_property(u"BorderMax", border_min_);
    }
    scroll_border_min_ = point_property(u"ScrollBorderMin", {0, 0});
    scroll_border_max_ = point_property(u"ScrollBorderMax", scroll_border_min_);
    vertical_ = make_bar(inner(), text_property(u"KindScroll", u""));
    horizontal_ = make_bar(inner(), text_property(u"KindHScroll", u""));
}

ControlScrollView::~ControlScrollView() = default;

void ControlScrollView::layout_content(Control& content, host::Size content_size) {
    const host::Point at = position();
    const host::Size s = size();
    content_ = host::Rect(at.x + border_min_.x, at.y + border_min_.y,
                          s.width - border_min_.x - border_max_.x,
                          s.height - border_min_.y - border_max_.y);
    // A bar's full extent includes its borders on both sides, and that is what the content gives
    // up.
    const int bar_w = scroll_border_max_.x + scroll_border_min_.x + scroll_width_;
    const int bar_h = scroll_border_max_.y + scroll_border_min_.y + scroll_height_;
    bool need_v = false, need_h = false;
    if (content_.height < content_size.height) {
        need_v = true;
        content_.width -= bar_w;
    }
    if (content_.width < content_size.width) {
        need_h = true;
        content_.height -= bar_h;
    }
    // The vertical check runs a second time because a horizontal bar can take away height the
    // content needed. Example: a 100x100 area, content 120x95 and bars 10: at first 100 >= 95, so
    // no vertical bar; 100 < 120 adds the horizontal bar, which leaves 90 < 95, so the vertical
    // bar is added after all.
    if (!need_v && content_.height < content_size.height) {
        need_v = true;
        content_.width -= bar_w;
    }
    // Margins and bars larger than the panel would otherwise leave a negative size.
    content_.width = std::max(0, content_.width);
    content_.height = std::max(0, content_.height);
    content.set_rect(content_.position(), content_.size());
    vertical_->set_visible(need_v);
    horizontal_->set_visible(need_h);
}

void ControlScrollView::place_bars() {
    const host::Rect a = content_;
    // The vertical bar starts at the content area's right edge. Its length is the content height
    // minus both scroll borders, so it never runs alongside the horizontal bar.
    vertical_->set_rect(
        {a.right() + scroll_border_min_.x, a.y + scroll_border_min_.y},
        {scroll_width_, std::max(0, a.height - scroll_border_max_.y - scroll_border_min_.y)});
    horizontal_->set_rect(
        {a.x + scroll_border_min_.x, a.bottom() + scroll_border_min_.y},
        {std::max(0, a.width - scroll_border_min_.x - scroll_border_max_.x), scroll_height_});
}

void ControlScrollView::on_gesture(host::Point, int value) {
    // Each gesture unit is three positions. The bar keeps the result within its range, so a notch
    // past either end just stops there.
    vertical_->set_position(vertical_->scroll_position() + 3 * value);
}

}  // namespace skinner
