#pragma once
// Rows of cells in columns inside a scroll view. The grid owns the geometry
// (column widths, fixed or sharing the free width by weight; "ItemHeight"
// rows; scrolling; the cell at a point), the row looks ("ItemNormal",
// "ItemSelection", "ItemHighlight", "ItemSelectionHighlight", "HeaderNormal"),
// the frame pictures and the input: taps, tap-and-hold, keys, Enter held 0.5 s
// as a context press, the wheel gesture, and an optional in-place editor. The
// subclass supplies the model and paints the cells.
//
// "BorderMin"/"BorderMax" of the grid's node are the cell text margins
// (cell_border_min/max); the scroll view's content margins are not read from
// this node and stay 0 (skins/README.md).
#include <memory>
#include <vector>

#include "platform/scheduler/timer.h"
#include "skin/button/button_look.h"
#include "skin/grid/grid_cell_area.h"
#include "skin/grid/grid_model.h"
#include "skin/scroll/control_scroll_view.h"

namespace skinner {

class ControlGrid : public ControlScrollView, public GridHost, private platform::TimerListener {
public:
    ControlGrid(Container& container, std::u16string name, int mode = mode_skinned);
    ~ControlGrid() override;

    virtual GridModel& model() = 0;

    // Cells: painting and what the user does to them, for the kinds of grid to refine.
    virtual void paint_cell(int column, int row, host::DeviceContext& dc, host::Point origin,
                            host::Size size, bool selected, bool highlighted) = 0;
    virtual void paint_header_cell(int, host::DeviceContext&, host::Point, host::Size) {}
    virtual void cell_clicked(const GridCell& cell);
    virtual void cell_context(const GridCell& cell);
    virtual void header_clicked(const GridCell& cell);
    virtual void header_context(const GridCell& cell);
    virtual void edit_finished(const GridCell& cell, bool committed);
    virtual void indent_clicked(const GridCell&) {}
    virtual int indent(int /*row*/) { return 0; }
    virtual int row_height() { return item_height_; }
    virtual int header_height() { return 0; }
    // A width >= 0 in pixels, or a negative weight sharing the free width.
    virtual int column_width(int column) = 0;
    virtual const ButtonLook& look(bool selected, bool highlighted) const;

    // Lays the grid out again (after rows or columns changed).
    void relayout();
    void set_rect(host::Point position, host::Size size) override;
    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    bool on_keydown(platform::KeyCode key) override;
    bool on_keyup(platform::KeyCode key) override;
    void on_gesture(host::Point point, int value) override;
    void on_blur() override;
    void on_enabled_changed(bool enabled) override;
    int on_scroll(Control* sender, int position) override;

    // The in-place editor: a control of the grid's inner container (the edit
    // box comes with its own issue) placed over its cell while editing.
    void begin_edit(Control& editor, int column, int row);
    void end_edit(bool committed);
    bool editing() const { return editor_ != nullptr; }

    // Geometry.
    const std::vector<int>& column_offsets() const { return offsets_; }
    int first_visible_row() const;
    int horizontal_offset() const;
    host::Rect cell_area() const { return cells_.rect(); }
    host::Rect cell_rect(int column, int row) const;
    // The row at a point (-1 outside the rows; -2 in the header) and the column.
    int row_at(host::Point p) const;
    int column_at(host::Point p) const;
    host::Point cell_border_min() const { return cell_border_min_; }
    host::Point cell_border_max() const { return cell_border_max_; }

    // GridHost
    void current_changed() override;
    void hot_changed(int column, int row) override;
    void scroll_to_row(int row) override;

    // The cell area's painting and pointer.
    void paint_cells(host::DeviceContext& dc);
    void cells_pointer_move(host::Point p);
    void cells_pointer_down(host::Point p);
    void cells_pointer_up(host::Point p);
    void cells_context_down(host::Point p);
    void cells_context_up(host::Point p);

private:
    enum class Area { outside, header, rows };
    static constexpr int kHeader = -2;
    Area area_at(host::Point p) const;
    GridCell cell_at(host::Point p) const;
    void context_for_current();
    void place_editor();
    void timer_expired(platform::Timer* timer) override;
    ButtonLook read_look(std::u16string_view name, const ButtonLook& fallback) const;

    int item_height_ = 40;
    host::Point cell_border_min_, cell_border_max_;
    ButtonLook item_normal_, item_selection_, item_highlight_, item_selection_highlight_,
        header_normal_;
    Picture frame_normal_, frame_highlighted_, frame_disabled_;
    std::vector<int> offsets_{0};
    GridCellArea cells_;
    Control* editor_ = nullptr;
    int edit_column_ = -1, edit_row_ = -1;
    Area down_area_ = Area::outside;
    bool context_pressed_ = false;
    platform::Timer long_press_;
};

}  // namespace skinner
