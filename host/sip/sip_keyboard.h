#pragma once
// The on-screen keyboard as a layer of the screen (a panel): drawn in the
// bottom of the device screen while the input panel is up, above the menu strip, taking
// its own taps so that the focus and the activation stay where they are. A
// key goes down when pressed (repeating after a pause while held, as the
// desktop's keys do) and comes up when released; Shift, the page keys and
// the alphabet key change what the keys type. UI thread.
#include "host/display/screen_layer.h"
#include "host/gfx/surface.h"
#include "host/sip/sip_painter.h"
#include "host/window/message.h"

namespace host::sip {

class SipKeyboard final : public detail::ScreenLayer {
public:
    // The process's keyboard.
    static SipKeyboard& instance();
    ~SipKeyboard() override;

    // The panel on the screen now; empty while the input panel is down.
    Rect rect() const;
    SipView view() const;
    // The panel went down: the next raise starts on the letters of the last
    // alphabet, unshifted.
    void lowered();
    // The held key's repeat is due (its timer).
    void repeat();

    void paint_above(DeviceContext& dc, Size screen) override;
    // Popup menus (the soft keys' menus open upwards over it) lie above.
    bool beneath(Hwnd window) const override;
    bool press(Point p) override;
    void move(Point) override {}
    void release(Point p) override;
    void cancel() override;

private:
    SipKeyboard() = default;
    void act(const SipKey& key);
    void type(const SipKey& key);
    void start_repeat();
    void stop_repeat();
    void end_press();
    void redraw();

    SipPage page_ = SipPage::latin;
    SipPage alphabet_ = SipPage::latin;
    ShiftState shift_ = ShiftState::off;
    // The held key, by its place (a page key shows pressed on the page it opened).
    bool pressing_ = false;
    int pressed_row_ = 0;
    int pressed_column_ = 0;
    int held_vk_ = 0;
    char16_t held_char_ = 0;
    bool release_shift_ = false;  // the held key used up a one-letter Shift
    Hwnd repeat_window_ = kNoWindow;
    // The panel as last drawn, composed from while nothing changes.
    Surface image_;
    SipView image_view_;
    bool image_valid_ = false;
};

}  // namespace host::sip
