/*
 * Keeps the process-wide layer list ordered by level and, within a level, by insertion; removal
 * first tells the open screen's router so a press the layer holds is cancelled.
 */
#include "host/display/screen_layer.h"

#include <algorithm>

#include "host/display/screen.h"

namespace host::detail {
namespace {

struct Entry {
    ScreenLayer* layer;
    LayerLevel level;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

void add_screen_layer(ScreenLayer* layer, LayerLevel level) {
    auto& list = entries();
    if (!layer ||
        std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.layer == layer; }))
        return;
    // The top of its level: before the first entry of a higher level.
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.level > level; });
    // Inserting a panel into [panel A, bars B] puts it between them.
    list.insert(at, {layer, level});
}

void remove_screen_layer(ScreenLayer* layer) {
    if (Screen* screen = current_screen()) screen->router().layer_removed(layer);
    std::erase_if(entries(), [&](const Entry& e) { return e.layer == layer; });
}

std::vector<ScreenLayer*> screen_layers() {
    std::vector<ScreenLayer*> out;
    for (const Entry& e : entries()) out.push_back(e.layer);
    return out;
}

}  // namespace host::detail
