#pragma once
// One entry of a menu tree: what a menu bar, a soft key or a popup menu shows,
// and the command text its target receives when the user chooses it. A value
// type, copied freely; the target is not owned.
#include <cstdint>
#include <string>

#include "skin/controls/vb_collection.h"

namespace skinner {

class EventSink;

class MenuItem {
public:
    MenuItem(std::u16string id_, std::u16string caption_)
        : id(std::move(id_)), caption(std::move(caption_)) {}

    VBCollection<MenuItem> children;
    std::u16string id;            // the command text delivered to the target
    EventSink* target = nullptr;  // receives execute_command(id)
    std::u16string caption;       // may hold "&" mnemonic markers
    std::u16string shortcut;      // shown after a tab in popup menus
    bool enabled = true;
    bool separator_after = false;  // never drawn after the last item of a menu
    bool checked = false;
    std::int32_t image_index = -1;  // toolbar image; negative for none
};

}  // namespace skinner
