#pragma once
// The selection model of list-like grids: one current row (-1 for none) and
// a hot cell. Up/Down (and PageUp/PageDown) move one row, Home and End to the
// ends; a move clears the hot cell and scrolls the row into view. Rows and
// columns come from the subclass.
#include "skin/grid/grid_model.h"

namespace skinner {

class GridListModel : public GridModel {
public:
    explicit GridListModel(GridHost& host) : host_(host) {}

    bool selected(int column, int row) const override;
    bool highlighted(int column, int row) const override;
    GridCell current_cell() const override { return {-1, current_, {}, 0}; }
    void set_hot(int column, int row) override;
    bool key(platform::KeyCode key) override;
    // A tap on a row makes it current.
    void pointer_down(const GridCell& cell) override { choose(cell.row); }

    int current() const { return current_; }
    void set_current(int row);
    // set_current only for a row that exists.
    void choose(int row);
    void rows_inserted(int position, int count);
    void rows_removed(int position, int count);
    int hot_column() const { return hot_column_; }
    int hot_row() const { return hot_row_; }

private:
    GridHost& host_;
    int current_ = -1;
    int hot_column_ = -1;
    int hot_row_ = -1;
};

}  // namespace skinner
