#pragma once
// The message box's look: where its parts go and how they are drawn.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/device_context.h"

namespace host::detail {

struct MessageBoxLayout {
    Rect window;  // screen pixels
    // The rest in the box's client coordinates.
    Rect icon;  // empty without MB_ICONEXCLAMATION
    Rect text;
    Rect button;
    std::vector<std::u16string> lines;
    int scale = 1;
    int text_pixels = 12;
};

// The box for a text: the work area's width less a margin, as high as the
// wrapped text needs (never more than the work area), centred in it.
MessageBoxLayout layout_message_box(std::u16string_view text, uint32_t flags, Rect work,
                                    Size screen);
void paint_message_box(DeviceContext& dc, const MessageBoxLayout& layout, bool pressed);

}  // namespace host::detail
