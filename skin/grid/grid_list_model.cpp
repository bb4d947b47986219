/*
 * Keeps one current row and a hot cell, and reports each change to the GridHost. Columns play no
 * part in selection: selected and highlighted look only at the row. Row insertions and removals
 * shift current_ so that it keeps naming the same row.
 */
#include "skin/grid/grid_list_model.h"

namespace skinner {

bool GridListModel::selected(int, int row) const {
    return row == current_;
}

bool GridListModel::highlighted(int, int row) const {
    // The row >= 0 test keeps row -1 from matching a hot_row_ of -1, so "no hot cell" highlights
    // nothing.
    return row >= 0 && row == hot_row_;
}

void GridListModel::set_current(int row) {
    if (row == current_) return;
    current_ = row;
    host_.current_changed();
    // -1, or a row past the end, becomes current without any scrolling.
    if (row >= 0 && row < rows()) host_.scroll_to_row(row);
}

void GridListModel::choose(int row) {
    if (row >= 0 && row < rows()) set_current(row);
}

void GridListModel::set_hot(int column, int row) {
    if (column == hot_column_ && row == hot_row_) return;
    hot_column_ = column;
    hot_row_ = row;
    host_.hot_changed(column, row);
}

void GridListModel::rows_inserted(int position, int count) {
    // Example: inserting 2 rows at 1 while row 4 is current makes row 6 current; a current_ of -1
    // stays -1 for any non-negative position.
    if (position < current_) current_ += count;
}

void GridListModel::rows_removed(int position, int count) {
    // Example: removing 3 rows at 2 turns current 6 into 3 and current 3 into -1 (its row is
    // gone); current 1 is untouched.
    if (current_ >= position + count)
        current_ -= count;
    else if (current_ >= position)
        current_ = -1;
}

bool GridListModel::key(platform::KeyCode key) {
    const int n = rows();
    if (n <= 0) return false;
    int row = current_;
    switch (key) {
        case platform::key_up:
        case platform::key_pageup:
            if (current_ == 0) return false;
            // With no current row, Up and Down both pick row 0; PageUp and PageDown move just one
            // row, like Up and Down.
            row = current_ < 0 ? 0 : current_ - 1;
            break;
        case platform::key_down:
        case platform::key_pagedown:
            if (current_ == n - 1) return false;
            row = current_ < 0 ? 0 : current_ + 1;
            break;
        case platform::key_home:
            row = 0;
            break;
        case platform::key_end:
            row = n - 1;
            break;
        default:
            return false;
    }
    set_hot(-1, -1);
    set_current(row);
    // set_current returns early when the row is already current (Home at row 0), so this call
    // still brings the row into view.
    host_.scroll_to_row(row);
    return true;
}

}  // namespace skinner
