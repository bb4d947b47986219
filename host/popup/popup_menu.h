#pragma once
// A popup menu as the shell shows it: command entries with a text (a tab
// separates the caption from a shortcut shown right-aligned), check marks,
// greyed entries, sub-menus and separators. The menu owns its sub-menus;
// destroying it destroys them. Built and tracked on the user-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Entry flags, combinable.
enum MenuEntryFlags : uint32_t {
    menu_plain = 0,
    menu_grayed = 0x1,   // shown, not choosable
    menu_checked = 0x8,  // a check mark before the text
};

class PopupMenu {
public:
    enum class Kind { command, submenu, separator };
    struct Entry {
        Kind kind = Kind::command;
        uint32_t command = 0;  // command entries
        std::u16string caption;
        std::u16string shortcut;  // the text after the first tab
        uint32_t flags = menu_plain;
        std::unique_ptr<PopupMenu> submenu;  // sub-menu entries

        bool greyed() const { return (flags & menu_grayed) != 0; }
        bool checked() const { return (flags & menu_checked) != 0; }
        // Entries the highlight may rest on.
        bool selectable() const { return kind != Kind::separator; }
    };

    // A command entry; `text` is "caption" or "caption\tshortcut". Command 0
    // stands for no choice and is refused (false).
    bool append_command(uint32_t command, std::u16string_view text, uint32_t flags = menu_plain);
    // A sub-menu entry; the menu takes ownership. False for a null menu.
    bool append_submenu(std::unique_ptr<PopupMenu> submenu, std::u16string_view text,
                        uint32_t flags = menu_plain);
    void append_separator();

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    Entry& append_text(Kind kind, std::u16string_view text, uint32_t flags);

    std::vector<Entry> entries_;
};

}  // namespace host
