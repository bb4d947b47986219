/*
 * Turns a MenuItem tree into a host popup menu, shows it and maps the chosen command back to an id
 * and an event sink. append_menu_items fills the menu recursively while pushing onto two parallel
 * vectors, so each command's menu value is its index there. show_popup_menu seeds index 0, tracks
 * the menu and returns the matching pair, and run_popup_choice dispatches it.
 */
#include "skin/controls/popup_menus.h"

#include <algorithm>
#include <memory>

#include "host/popup/track_popup_menu.h"
#include "skin/form/event_sink.h"
#include "skin/form/form.h"

namespace skinner {

void append_menu_items(const MenuItem& item, host::PopupMenu& menu,
                       std::vector<std::u16string>& ids, std::vector<EventSink*>& targets) {
    const std::size_t count = item.children.size();
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItem& c = item.children[static_cast<std::ptrdiff_t>(i)];
        std::uint32_t flags = host::menu_plain;
        if (c.checked) flags |= host::menu_checked;
        if (!c.enabled) flags |= host::menu_grayed;
        std::u16string text = c.caption;
        if (!c.shortcut.empty()) text += u"\t" + c.shortcut;
        if (c.children.empty()) {
            // The command value is the vector size before the push, so it equals the index its id
            // and target are about to get; because of the seed entry, the first command is 1.
            menu.append_command(static_cast<std::uint32_t>(ids.size()), text, flags);
            ids.push_back(c.id);
            targets.push_back(c.target);
        } else {
            auto sub = std::make_unique<host::PopupMenu>();
            append_menu_items(c, *sub, ids, targets);
            menu.append_submenu(std::move(sub), text, flags);
        }
        // The i + 1 check keeps a separator off the last child even when that child asks for one.
        if (c.separator_after && i + 1 < count) menu.append_separator();
    }
}

PopupChoice show_popup_menu(Form& form, const MenuItem& item, host::Point point, int horizontal,
                            int vertical) {
    // Index 0 never names a command, so a returned 0 maps to an empty id and a null target, which
    // run_popup_choice ignores.
    std::vector<std::u16string> ids{u""};
    std::vector<EventSink*> targets{nullptr};
    host::PopupMenu menu;
    append_menu_items(item, menu, ids, targets);
    const host::Point screen = host::client_to_screen(form.window(), point);
    // Out-of-range alignments are clamped: 5 becomes 2 (right or bottom) and -1 becomes 0.
    const auto h = static_cast<host::MenuHAlign>(std::clamp(horizontal, 0, 2));
    const auto v = static_cast<host::MenuVAlign>(std::clamp(vertical, 0, 2));
    const std::uint32_t chosen = host::track_popup_menu(menu, screen, h, v, form.window());
    // Any value past the recorded commands gives an empty choice instead of reading beyond the
    // vectors.
    if (chosen >= ids.size()) return {};
    return {ids[chosen], targets[chosen]};
}

void run_popup_choice(const PopupChoice& choice) {
    if (choice.target != nullptr && !choice.id.empty()) choice.target->execute_command(choice.id);
}

}  // namespace skinner
