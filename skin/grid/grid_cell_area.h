#pragma once
// The grid's cell area: a control without a skin node that paints the cells
// and hands the pointer to its grid.
#include "skin/form/control.h"

namespace skinner {

class ControlGrid;

class GridCellArea final : public Control {
public:
    GridCellArea(Container& container, ControlGrid& grid);

    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    void on_pointer_move(host::Point point) override;
    void on_pointer_leave(Control* next_hot) override;
    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_up(host::Point point) override;
    void on_context_down(host::Point point, bool double_click) override;
    void on_context_up(host::Point point) override;
    void on_gesture(host::Point point, int value) override;

private:
    ControlGrid& grid_;
};

}  // namespace skinner
