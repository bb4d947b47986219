/*
 * A button that only draws its picture, shrunk to fit its rect with the proportions kept and
 * aligned per axis. Skin properties give the picture and its alignment. picture_rect computes
 * where the picture goes and paint draws it there.
 */
#include "skin/controls/control_picture.h"

#include <algorithm>

namespace skinner {

ControlPicture::ControlPicture(Container& container, std::u16string name, int mode)
    : ControlButton(container, std::move(name), mode) {
    set_want_focus(false);
    read_picture_properties();
}

void ControlPicture::read_properties() {
    ControlButton::read_properties();
    read_picture_properties();
}

void ControlPicture::read_picture_properties() {
    if (mode() == mode_not_skinned) return;
    picture_ = picture_property(u"Picture", picture_);
    // A missing alignment property falls back to 1, so a reread skin can reset an alignment to
    // centred.
    halign_ = horizontal_alignment_value(text_property(u"PictureHAlignment", u""), 1);
    valign_ = vertical_alignment_value(text_property(u"PictureVAlignment", u""), 1);
}

void ControlPicture::set_picture(const Picture& picture) {
    picture_ = picture;
    invalidate();
}

host::Rect ControlPicture::picture_rect() const {
    const host::Size natural = picture_.natural_size();
    // A picture with no width or height gives an empty rect, and paint then draws nothing.
    if (natural.width <= 0 || natural.height <= 0) return {};
    const host::Rect r = rect();
    // Each scale is 1 when the room is large enough, so the picture is only ever shrunk. The
    // smaller scale of the two keeps the proportions.
    const double sx = r.width < natural.width ? double(r.width) / natural.width : 1.0;
    const double sy = r.height < natural.height ? double(r.height) / natural.height : 1.0;
    const double s = std::min(sx, sy);
    // For example, a 200 by 100 picture in a 100 by 100 rect gets scales 0.5 and 1, so it is drawn
    // at 100 by 50. With vertical alignment 1 it is offset by (100-50)/2 = 25. Fractions are cut
    // off by the cast.
    const host::Size drawn{static_cast<std::int32_t>(natural.width * s),
                           static_cast<std::int32_t>(natural.height * s)};
    auto offset = [](int alignment, std::int32_t room, std::int32_t used) {
        // Alignment 1 centres the picture, 2 pushes it to the far edge, and any other value keeps
        // it at the start.
        return alignment == 1 ? (room - used) / 2 : alignment == 2 ? room - used : 0;
    };
    return {r.x + offset(halign_, r.width, drawn.width),
            r.y + offset(valign_, r.height, drawn.height), drawn.width, drawn.height};
}

void ControlPicture::paint(host::DeviceContext& dc, host::Point, host::Size) {
    const host::Rect to = picture_rect();
    // Only the picture is drawn, over its computed rect. The dirty area is ignored.
    if (!to.empty()) picture_.draw(dc, to.position(), to.size());
}

}  // namespace skinner
