// The edit box's clipboard: copy, paste, cut and the clipboard menu.
#include <cstdint>

#include "host/clipboard/clipboard.h"
#include "host/popup/popup_menu.h"
#include "host/popup/track_popup_menu.h"
#include "skin/edit/control_edit.h"
#include "skin/form/container.h"
#include "skin/form/owning_form.h"
#include "skin/properties/properties.h"

namespace skinner {

namespace {

// Ids start at one, so any value track_popup_menu returns that is not listed here, zero among
// them, reaches the switch's default and leaves without a repaint.
enum ClipboardCommand : uint32_t {
    command_cut = 1,
    command_copy,
    command_paste,
    command_delete,
    command_select_all
};

}  // namespace

// With a password character set nothing is copied and false is returned. The ends are sorted
// because the anchor may lie after the caret: anchor 5, caret 2 copies [2, 5). An empty selection
// copies an empty string.
bool ControlEdit::copy() {
    if (password_char_ != 0) return false;
    const int from = std::min(anchor_, caret_);
    const int to = std::max(anchor_, caret_);
    return host::clipboard_set_text(std::u16string_view(text_).substr(
        static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

// Control characters (line breaks among them) are dropped.
void ControlEdit::paste() {
    // A read-only box ignores paste, and a failed clipboard read leaves the text untouched. Every
    // code unit below 32 is dropped, so "a\r\nb" goes in as "ab".
    if (read_only_) return;
    std::u16string clip;
    if (!host::clipboard_get_text(clip)) return;
    std::u16string kept;
    for (char16_t c : clip)
        if (c >= 32) kept += c;
    replace_selection(kept);
}

// The selection goes only once it is safely on the clipboard.
void ControlEdit::cut() {
    // Refused for read-only and password boxes, the same cases the menu greys Cut for.
    if (read_only_ || password_char_ != 0) return;
    if (copy()) delete_selection();
}

void ControlEdit::show_clipboard_menu(host::Point point) {
    const bool selection = anchor_ != caret_;
    // True when the selection spans the whole text; Select All is then greyed, as it is for empty
    // text.
    const bool whole = std::min(anchor_, caret_) == 0 &&
                       std::max(anchor_, caret_) == static_cast<int>(text_.size());
    // Without properties the captions fall back to the English strings given here.
    Properties* properties = container().properties();
    auto caption = [properties](const char16_t* id, const char16_t* fallback) {
        return properties ? properties->translate(id, fallback) : std::u16string(fallback);
    };
    auto flags = [](bool enabled) { return enabled ? host::menu_plain : host::menu_grayed; };
    host::PopupMenu menu;
    menu.append_command(command_cut, caption(u"menuCut", u"Cut"),
                        flags(selection && !read_only_ && password_char_ == 0));
    menu.append_command(command_copy, caption(u"menuCopy", u"Copy"),
                        flags(selection && password_char_ == 0));
    menu.append_command(command_paste, caption(u"menuPaste", u"Paste"), flags(!read_only_));
    menu.append_command(command_delete, caption(u"menuDelete", u"Delete"),
                        flags(selection && !read_only_));
    menu.append_separator();
    menu.append_command(command_select_all, caption(u"menuSelectAll", u"Select All"),
                        flags(!text_.empty() && !whole));
    // The point arrives in form client coordinates and is turned into screen coordinates for the
    // menu.
    const host::Hwnd window = form().window();
    const uint32_t chosen =
        host::track_popup_menu(menu, host::client_to_screen(window, point), host::MenuHAlign::left,
                               host::MenuVAlign::top, window);
    switch (chosen) {
        case command_cut:
            cut();
            break;
        case command_copy:
            copy();
            break;
        case command_paste:
            paste();
            break;
        case command_delete:
            delete_selection();
            break;
        case command_select_all:
            select_all();
            break;
        default:
            return;
    }
    // Repaints only after a command was chosen and run.
    invalidate();
}

}  // namespace skinner
