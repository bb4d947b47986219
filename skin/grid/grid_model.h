#pragma once
// What a grid shows and how it answers the user, supplied by the grid's
// subclass: the grid owns geometry, looks and input; the model owns the
// content (rows, columns, which cell is selected or hot, what a key does).
#include <cstdint>

#include "host/gfx/geometry.h"
#include "platform/services/key_code.h"

namespace skinner {

// A cell as the notifications name it: the point is relative to the cell.
struct GridCell {
    int column = -1;
    int row = -1;
    host::Point point;
    std::intptr_t argument = 0;
};

class GridModel {
public:
    virtual ~GridModel() = default;
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual bool selected(int column, int row) const = 0;
    virtual bool highlighted(int column, int row) const = 0;
    // The current cell (column, row; -1 for none).
    virtual GridCell current_cell() const = 0;
    // The cell under the pointer (-1, -1: none).
    virtual void set_hot(int column, int row) = 0;
    virtual void pointer_down(const GridCell&) {}
    virtual void pointer_drag(const GridCell&) {}
    virtual void pointer_up(const GridCell&) {}
    virtual void context_down(const GridCell&) {}
    virtual void context_up(const GridCell&) {}
    // True when the key was consumed.
    virtual bool key(platform::KeyCode key) = 0;
};

// What a model tells its grid.
class GridHost {
public:
    virtual ~GridHost() = default;
    virtual void current_changed() = 0;
    virtual void hot_changed(int column, int row) = 0;
    virtual void scroll_to_row(int row) = 0;
};

}  // namespace skinner
