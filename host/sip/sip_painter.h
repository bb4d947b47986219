#pragma once
// Draws the on-screen keyboard in the shell's look: the command bar's
// gradient with its line at the top, keys as small rounded surfaces, the
// pressed key in amber, Shift in amber while it holds, Enter as the primary
// action. UI thread (the shell's fonts).
#include "host/gfx/device_context.h"
#include "host/sip/sip_layout.h"

namespace host::sip {

enum class ShiftState { off, once, locked };

struct SipView {
    SipPage page = SipPage::latin;
    SipPage alphabet = SipPage::latin;  // the letters the page key and space bar name
    ShiftState shift = ShiftState::off;
    const SipKey* pressed = nullptr;
};

// Paints the whole panel at `panel` (screen pixels) at the shell's scale.
void paint_sip(DeviceContext& dc, const Rect& panel, int scale, const SipView& view);

// The text a key shows (a character key shows what it types now).
std::u16string sip_label(const SipKey& key, const SipView& view);

}  // namespace host::sip
