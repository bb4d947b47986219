/*
 * Static text drawn over a background picture, whose lines are recomputed by layout whenever the
 * text, rect or skin properties change. paint only reads lines_ and extent_. minimum_size combines
 * the design size with extent_, which holds the text's size only with AutoSize.
 */
#include "skin/controls/control_frame.h"

#include <algorithm>

#include "skin/button/control_button.h"
#include "skin/controls/text_layout.h"

namespace skinner {

ControlFrame::ControlFrame(Container& container, std::u16string name, int mode)
    : Control(container, std::move(name), mode) {
    set_want_focus(false);
    read_frame_properties();
    // Laid out once here because the skin may already have given a text.
    layout(text_);
}

void ControlFrame::set_text(const std::u16string& text) {
    if (text == text_) return;
    text_ = text;
    layout(text_);
    invalidate();
}

void ControlFrame::read_properties() {
    Control::read_properties();
    read_frame_properties();
    layout(text_);
}

void ControlFrame::read_frame_properties() {
    // Unskinned frames keep their default font, colours, style and text.
    if (mode() == mode_not_skinned) return;
    style_.border_min = point_property(u"BorderMin", {0, 0});
    // A missing BorderMax repeats BorderMin, giving equal margins on both sides.
    style_.border_max = point_property(u"BorderMax", style_.border_min);
    style_.horizontal = horizontal_alignment_value(text_property(u"HAlignment", u""), 1);
    style_.vertical = vertical_alignment_value(text_property(u"VAlignment", u""), 1);
    background_ = picture_property(u"Normal", Picture());
    // "Font" and "TextColor" stand in for a "Normal" font and colour beside a
    // "Normal" picture (a skin source gives each name one value).
    font_ = font_property(u"Normal", font_property(u"Font", font_));
    normal_ = color_property(u"Normal", color_property(u"TextColor", {0, 0, 0, 255}));
    disabled_ = color_property(u"Disabled", {0, 0, 0, 255});
    // A skin without "Text" keeps whatever text the frame already has.
    text_ = text_property(u"Text", text_);
    wrap_ = integer_property(u"Wrap", 0) != 0;
    auto_size_ = integer_property(u"AutoSize", 0) != 0;
    style_.ellipsis = integer_property(u"Ellipsis", 0) != 0;
}

void ControlFrame::layout(const std::u16string& text) {
    const Font& font = font_;
    // Text is measured with the frame's own font. The available width comes from the current
    // control width and the style's margins, so a new size can change where lines wrap.
    lines_ = lay_out_text(text, wrap_, text_block_width(size().width, style_),
                          [&font](std::u16string_view t) { return font.measure_text(t); });
    // Without AutoSize the extent is just the margins. For example, BorderMin (4,2) and BorderMax
    // (6,3) give 10 by 5, whatever the text.
    extent_ = auto_size_ ? text_block_extent(lines_, font_, style_)
                         : host::Size{style_.border_min.x + style_.border_max.x,
                                      style_.border_min.y + style_.border_max.y};
}

void ControlFrame::set_rect(host::Point position, host::Size size) {
    Control::set_rect(position, size);
    // Laid out again because the width decides where lines wrap.
    layout(text_);
}

host::Size ControlFrame::minimum_size() const {
    const host::Size design = design_size();
    // Each axis is grown on its own. A design of 100 by 20 with an extent of 80 by 30 gives 100 by
    // 30.
    return {std::max(design.width, extent_.width), std::max(design.height, extent_.height)};
}

void ControlFrame::paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) {
    background_.draw(dc, position(), size());
    paint_text_block(dc, font_, is_enabled() ? normal_ : disabled_, lines_, rect(), style_);
    // The base painting comes after the background and the text.
    Control::paint(dc, dirty_origin, dirty_size);
}

}  // namespace skinner
