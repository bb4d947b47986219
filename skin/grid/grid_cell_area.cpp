/*
 * Hands the grid's cell area over to its ControlGrid. Painting goes to paint_cells, and the
 * pointer, context and gesture events go to the grid's matching handlers; the area itself keeps no
 * state beyond the grid reference.
 */
#include "skin/grid/grid_cell_area.h"

#include "skin/grid/control_grid.h"

namespace skinner {

GridCellArea::GridCellArea(Container& container, ControlGrid& grid)
    : Control(container, u"", mode_not_skinned), grid_(grid) {
    set_want_focus(false);
}

void GridCellArea::paint(host::DeviceContext& dc, host::Point, host::Size) {
    grid_.paint_cells(dc);
}

void GridCellArea::on_pointer_move(host::Point point) {
    grid_.cells_pointer_move(point);
}

void GridCellArea::on_pointer_leave(Control*) {
    // (-1, -1) is the model's "no hot cell", so a pointer that leaves the area un-highlights
    // whatever cell it was over.
    grid_.model().set_hot(-1, -1);
}

// The double-click flag is dropped: cells_pointer_down takes only the point, so a double click
// acts as a plain press.
void GridCellArea::on_pointer_down(host::Point point, bool) {
    grid_.cells_pointer_down(point);
}

void GridCellArea::on_pointer_up(host::Point point) {
    grid_.cells_pointer_up(point);
}

void GridCellArea::on_context_down(host::Point point, bool) {
    grid_.cells_context_down(point);
}

void GridCellArea::on_context_up(host::Point point) {
    grid_.cells_context_up(point);
}

void GridCellArea::on_gesture(host::Point point, int value) {
    grid_.on_gesture(point, value);
}

}  // namespace skinner
