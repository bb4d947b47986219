/*
 * Appends entries to the menu's list; command and sub-menu entries go through append_text, which
 * splits their text at the first tab into caption and shortcut.
 */
#include "host/popup/popup_menu.h"

namespace host {

PopupMenu::Entry& PopupMenu::append_text(Kind kind, std::u16string_view text, uint32_t flags) {
    Entry& e = entries_.emplace_back();
    e.kind = kind;
    e.flags = flags;
    // With u"Open\tCtrl+O" the caption is "Open" and the shortcut "Ctrl+O"; with no tab, npos
    // makes substr take the whole text and the shortcut stays empty.
    const std::size_t tab = text.find(u'\t');
    e.caption = text.substr(0, tab);
    if (tab != std::u16string_view::npos) e.shortcut = text.substr(tab + 1);
    return e;
}

bool PopupMenu::append_command(uint32_t command, std::u16string_view text, uint32_t flags) {
    if (command == 0) return false;
    append_text(Kind::command, text, flags).command = command;
    return true;
}

bool PopupMenu::append_submenu(std::unique_ptr<PopupMenu> submenu, std::u16string_view text,
                               uint32_t flags) {
    if (!submenu) return false;
    append_text(Kind::submenu, text, flags).submenu = std::move(submenu);
    return true;
}

void PopupMenu::append_separator() {
    entries_.emplace_back().kind = Kind::separator;
}

}  // namespace host
