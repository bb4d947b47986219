/*
 * Makes a caption button's text the title of its form window, starting from the button's text at
 * construction and again on every text change. Only on a Smartphone is the change logged, and a
 * top-level window found by the text "tray" is then posted a message, when one exists.
 */
#include "skin/controls/caption_action.h"

#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/log.h"
#include "skin/button/control_button.h"
#include "skin/form/owning_form.h"

namespace skinner {

CaptionAction::CaptionAction(ControlButton& button, bool smartphone)
    : ListedAction(button, false, false), smartphone_(smartphone) {
    // Sets the title at once, so the window shows the caption before any change notice arrives.
    text_changed(button.text());
}

void CaptionAction::text_changed(const std::u16string& text) {
    const host::Hwnd window = button().form().window();
    if (smartphone_) {
        platform::get_log() << "Setting gext of hwnd=" << static_cast<std::uint32_t>(window)
                            << " to {" << text << "\n";
    }
    host::set_window_text(window, text);
    // Pocket PCs stop here: setting the window text is all they need.
    if (!smartphone_) return;
    const std::u16string tray = u"tray";
    const host::Hwnd title_area = host::find_window(tray, &tray);
    // A missing title-area window is silently skipped.
    if (!host::is_null(title_area)) host::post_message(title_area, 0x400, 4, 0);
}

}  // namespace skinner
