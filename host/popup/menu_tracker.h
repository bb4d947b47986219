#pragma once
// What a popup menu does with the user's input while it is up, apart from any
// window: a stack of open levels (the menu and its open sub-menus), each with
// its place on the screen and its highlighted entry.
//
// Keys: Up and Down move the highlight (wrapping, over separators), Right or
// Enter on a sub-menu opens it, Left or Esc closes the deepest sub-menu, Esc on
// the menu itself dismisses it, Enter on a command chooses it. The stylus:
// moving or pressing over an entry highlights it (and opens its sub-menu), a
// release over a command chooses it, a press outside every level dismisses.
// A release before any press or move since the menu opened is ignored, so
// the release of the tap-and-hold that opened the menu chooses nothing.
// Greyed entries can be highlighted but never chosen.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/popup/menu_layout.h"
#include "host/popup/popup_menu.h"

namespace host {

class MenuTracker {
public:
    struct Level {
        const PopupMenu* menu;
        MenuLevelLayout layout;  // rect on the screen, rows relative to it
        int highlight = -1;
    };
    enum class State { tracking, chosen, dismissed };

    MenuTracker(const PopupMenu& menu, const DeviceFont* font, Point point, MenuHAlign h,
                MenuVAlign v, Size screen);

    // Virtual key codes (VK_UP 0x26 ...); true when the key was used.
    bool key_down(int vk);
    void pointer_down(Point screen_point);
    void pointer_move(Point screen_point);
    void pointer_up(Point screen_point);
    // The capture was taken away, or the program quits.
    void dismiss() { finish(State::dismissed, 0); }
    // Highlights the menu's first entry, as for a menu opened by a key, so that
    // Enter right away chooses it. Nothing once an entry is highlighted.
    void highlight_first();

    State state() const { return state_; }
    // The chosen command; 0 unless chosen.
    uint32_t result() const { return result_; }
    const std::vector<Level>& levels() const { return levels_; }
    const MenuMetrics& metrics() const { return metrics_; }

private:
    struct Hit {
        std::size_t level;
        int entry;
    };
    std::optional<Hit> hit(Point screen_point) const;
    void highlight(std::size_t level, int entry, bool open_submenu);
    void move_highlight(int step);
    bool open_submenu(bool highlight_first);
    void close_deepest();
    void activate(std::size_t level, int entry);
    void finish(State state, uint32_t result);

    const DeviceFont* font_;
    MenuMetrics metrics_;
    Size screen_;
    std::vector<Level> levels_;
    State state_ = State::tracking;
    uint32_t result_ = 0;
    bool armed_ = false;  // a press or move came since the menu opened
};

}  // namespace host
