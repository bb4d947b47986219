#pragma once
// A menu tree shown as a popup menu of the shell (the clipboard menu of an
// edit box, a soft key's menu). Each command gets the index of its id in the
// parallel id and target vectors; entry 0 stands for no choice.
#include <string>
#include <vector>

#include "host/gfx/geometry.h"
#include "host/popup/popup_menu.h"
#include "skin/controls/menu_item.h"

namespace skinner {

class EventSink;
class Form;

// Appends the children of `item` (check marks, greyed entries, "caption\t
// shortcut", sub-menus, separators between children) and records each
// command's id and target.
void append_menu_items(const MenuItem& item, host::PopupMenu& menu,
                       std::vector<std::u16string>& ids, std::vector<EventSink*>& targets);

struct PopupChoice {
    std::u16string id;  // empty when nothing was chosen
    EventSink* target = nullptr;
};

// Shows the children of `item` at `point` (the form window's client
// coordinates) with the alignments (0 left/top, 1 centre, 2 right/bottom)
// and waits for the user's choice.
PopupChoice show_popup_menu(Form& form, const MenuItem& item, host::Point point, int horizontal,
                            int vertical);

// What callers do with a choice: the target runs the command when both exist.
void run_popup_choice(const PopupChoice& choice);

}  // namespace skinner
