/*
 * Two static stacks hand out the ids, one per layout. Take pops the last id, so the first bar of a
 * layout gets 121 or 1121.
 */
#include "skin/menubar/menu_bar_ids.h"

#include <vector>

namespace skinner {
namespace {

std::vector<int>& stack(bool soft_keys) {
    static std::vector<int> toolbar{117, 118, 119, 120, 121};
    static std::vector<int> soft{1117, 1118, 1119, 1120, 1121};
    return soft_keys ? soft : toolbar;
}

}  // namespace

int take_menu_bar_id(bool soft_keys) {
    std::vector<int>& ids = stack(soft_keys);
    // 0 means all five ids of this layout are in use.
    if (ids.empty()) return 0;
    const int id = ids.back();
    ids.pop_back();
    return id;
}

void return_menu_bar_id(bool soft_keys, int id) {
    stack(soft_keys).push_back(id);
}

}  // namespace skinner
