#pragma once
// The menu-bar resource ids of the process: one stack per bar layout
// (command bars 117-121, soft-key bars 1117-1121). Each live bar holds an id
// no other live bar holds, so at most five bars of one layout live at once.
// User-interface thread only.
namespace skinner {

// The last id of the layout's stack, or 0 when all five are taken.
int take_menu_bar_id(bool soft_keys);
void return_menu_bar_id(bool soft_keys, int id);

}  // namespace skinner
