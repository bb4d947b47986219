/*
 * Drives one popup menu's interaction as a stack of levels. The top level is placed at
 * construction, each opened sub-menu is pushed on top, and the deepest level receives key
 * navigation. Pointer and key calls move highlights, open and close levels, and end with a chosen
 * command or a dismissal. Once the state leaves tracking, every input is ignored, so the first
 * outcome stays. A pointer release acts only after a press, or a move over a level, has armed the
 * tracker.
 */
#include "host/popup/menu_tracker.h"

namespace host {
namespace {

constexpr int kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;

Rect on_screen(const MenuTracker::Level& level, int entry) {
    const Rect& r = level.layout.rect;
    // Rows are stored relative to their level, so they are shifted by its top-left to give screen
    // coordinates.
    return level.layout.rows[static_cast<std::size_t>(entry)].offset(r.x, r.y);
}

}  // namespace

MenuTracker::MenuTracker(const PopupMenu& menu, const DeviceFont* font, Point point, MenuHAlign h,
                         MenuVAlign v, Size screen)
    : font_(font), metrics_(MenuMetrics::for_screen(screen, font)), screen_(screen) {
    Level top{&menu, measure_menu(menu, font, metrics_)};
    top.layout.rect = place_menu(top.layout.rect.size(), point, h, v, screen);
    levels_.push_back(std::move(top));
    // An empty menu is dismissed at once, before any input.
    if (menu.size() == 0) dismiss();
}

bool MenuTracker::key_down(int vk) {
    if (state_ != State::tracking) return false;
    Level& deepest = levels_.back();
    switch (vk) {
        case kVkUp:
            move_highlight(-1);
            return true;
        case kVkDown:
            move_highlight(1);
            return true;
        case kVkRight:
            open_submenu(true);
            return true;
        case kVkLeft:
            // Left at the top level does nothing but still counts as handled.
            if (levels_.size() > 1) close_deepest();
            return true;
        case kVkEscape:
            if (levels_.size() > 1)
                close_deepest();
            else
                dismiss();
            return true;
        case kVkReturn:
            if (deepest.highlight >= 0) activate(levels_.size() - 1, deepest.highlight);
            return true;
        default:
            // Other keys return false, leaving them to the caller.
            return false;
    }
}

void MenuTracker::highlight_first() {
    if (state_ == State::tracking && levels_.back().highlight < 0) move_highlight(1);
}

void MenuTracker::pointer_down(Point p) {
    if (state_ != State::tracking) return;
    armed_ = true;
    const auto h = hit(p);
    // A press outside every level dismisses the menu.
    if (!h) {
        dismiss();
        return;
    }
    highlight(h->level, h->entry, true);
}

void MenuTracker::pointer_move(Point p) {
    if (state_ != State::tracking) return;
    const auto h = hit(p);
    // Moving off every level keeps the current highlight.
    if (!h) return;
    armed_ = true;
    highlight(h->level, h->entry, true);
}

void MenuTracker::pointer_up(Point p) {
    if (state_ != State::tracking || !armed_) return;
    const auto h = hit(p);
    // A release on a border or separator gives entry -1, which activate ignores.
    if (h) activate(h->level, h->entry);
}

std::optional<MenuTracker::Hit> MenuTracker::hit(Point p) const {
    // The deepest level lies on top.
    for (std::size_t l = levels_.size(); l-- > 0;) {
        const Level& level = levels_[l];
        if (!level.layout.rect.contains(p)) continue;
        for (std::size_t e = 0; e < level.layout.rows.size(); ++e) {
            if (on_screen(level, static_cast<int>(e)).contains(p) &&
                level.menu->entries()[e].selectable())
                return Hit{l, static_cast<int>(e)};
        }
        // A point inside a level but on no selectable row still counts as a hit, so a press there
        // does not dismiss.
        return Hit{l, -1};  // on the border or a separator
    }
    return std::nullopt;
}

void MenuTracker::highlight(std::size_t level, int entry, bool open) {
    if (entry < 0) return;
    // The open sub-menu of the highlighted entry stays as it is.
    if (levels_[level].highlight == entry && levels_.size() > level + 1) return;
    while (levels_.size() > level + 1) levels_.pop_back();
    levels_.back().highlight = entry;
    if (open) open_submenu(false);
}

void MenuTracker::move_highlight(int step) {
    Level& level = levels_.back();
    const auto& entries = level.menu->entries();
    const int n = static_cast<int>(entries.size());
    int i = level.highlight;
    // With no highlight, the start sits just before the first or just past the last entry, so the
    // first step lands on the first or last entry.
    if (i < 0) i = step > 0 ? -1 : n;
    for (int tried = 0; tried < n; ++tried) {
        // The index wraps both ways: with n = 4, i = 0 and step -1 it gives 3. At most n tries are
        // made, so a level of only separators keeps its highlight, and n = 0 never reaches the
        // modulo.
        i = ((i + step) % n + n) % n;
        if (entries[static_cast<std::size_t>(i)].selectable()) {
            level.highlight = i;
            return;
        }
    }
}

bool MenuTracker::open_submenu(bool highlight_first) {
    const Level& parent = levels_.back();
    if (parent.highlight < 0) return false;
    const auto& entry = parent.menu->entries()[static_cast<std::size_t>(parent.highlight)];
    // A greyed or empty sub-menu is not opened.
    if (entry.kind != PopupMenu::Kind::submenu || entry.greyed() || entry.submenu->size() == 0)
        return false;
    Level sub{entry.submenu.get(), measure_menu(*entry.submenu, font_, metrics_)};
    sub.layout.rect = place_submenu(sub.layout.rect.size(), parent.layout.rect,
                                    on_screen(parent, parent.highlight), screen_);
    levels_.push_back(std::move(sub));
    // Opening by key highlights the sub-menu's first entry; opening by pointer leaves no
    // highlight.
    if (highlight_first) move_highlight(1);
    return true;
}

void MenuTracker::close_deepest() {
    levels_.pop_back();
}

void MenuTracker::activate(std::size_t level, int entry) {
    if (entry < 0) return;
    const auto& e = levels_[level].menu->entries()[static_cast<std::size_t>(entry)];
    // Greyed entries ignore activation.
    if (e.greyed()) return;
    if (e.kind == PopupMenu::Kind::command) {
        finish(State::chosen, e.command);
    } else if (e.kind == PopupMenu::Kind::submenu) {
        // The entry is highlighted without opening, then opened with its first entry highlighted.
        highlight(level, entry, false);
        open_submenu(true);
    }
}

void MenuTracker::finish(State state, uint32_t result) {
    // Only the first outcome is kept.
    if (state_ != State::tracking) return;
    state_ = state;
    result_ = result;
}

}  // namespace host
