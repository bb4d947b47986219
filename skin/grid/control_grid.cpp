/*
 * Lays out and drives a skinned grid: relayout turns column widths and row height into column
 * offsets and scroll-bar ranges, and cell_rect, row_at, column_at and cell_at read those offsets
 * together with the bars' positions. Pointer and context presses in the cell area are sorted by
 * area (header, rows, outside), passed to the model and turned into the click and context
 * callbacks. An optional in-place editor is placed over its cell after every layout and scroll,
 * and ends on blur, on disable or on a tap elsewhere. relayout must run after the column count
 * changes, or paint_cells reports a fatal error.
 */
#include "skin/grid/control_grid.h"

#include <algorithm>
#include <string>

#include "host/window/message.h"
#include "platform/services/log.h"

namespace skinner {

ControlGrid::ControlGrid(Container& container, std::u16string name, int mode)
    : ControlScrollView(container, std::move(name), mode, NoContentMargins{}),
      cells_(inner(), *this),
      long_press_(this) {
    // ItemHeight is read scaled and defaults to 40; BorderMax defaults to whatever BorderMin gave.
    item_height_ = scaled_integer_property(u"ItemHeight", 40);
    cell_border_min_ = point_property(u"BorderMin", {0, 0});
    cell_border_max_ = point_property(u"BorderMax", cell_border_min_);
    // A skin record holds one value, so a look named by its font alone takes
    // its colour from "TextColor", as buttons and labels do.
    item_normal_ =
        read_look(u"ItemNormal",
                  ButtonLook{Picture(), Font(), color_property(u"TextColor", Color{0, 0, 0, 255})});
    // Each look falls back on another: selection and highlight on normal, selection-highlight on
    // selection, header on normal.
    item_selection_ = read_look(u"ItemSelection", item_normal_);
    item_highlight_ = read_look(u"ItemHighlight", item_normal_);
    item_selection_highlight_ = read_look(u"ItemSelectionHighlight", item_selection_);
    header_normal_ = read_look(u"HeaderNormal", item_normal_);
    // The Highlighted and Disabled frames default to the Normal picture.
    frame_normal_ = picture_property(u"Normal", Picture());
    frame_highlighted_ = picture_property(u"Highlighted", frame_normal_);
    frame_disabled_ = picture_property(u"Disabled", frame_normal_);
}

ControlGrid::~ControlGrid() = default;

ButtonLook ControlGrid::read_look(std::u16string_view name, const ButtonLook& fallback) const {
    return {picture_property(name, fallback.picture), font_property(name, fallback.font),
            color_property(name, fallback.color)};
}

void ControlGrid::cell_clicked(const GridCell& cell) {
    on_cell_click(this, cell.row, cell.column);
}

void ControlGrid::cell_context(const GridCell& cell) {
    on_cell_context(this, cell.row, cell.column);
}

void ControlGrid::header_clicked(const GridCell& cell) {
    on_header_click(this, cell.column);
}

void ControlGrid::header_context(const GridCell& cell) {
    on_header_context(this, cell.column);
}

void ControlGrid::edit_finished(const GridCell& cell, bool) {
    on_edit_finished(this, cell.row, cell.column);
}

const ButtonLook& ControlGrid::look(bool selected, bool highlighted) const {
    if (selected && highlighted) return item_selection_highlight_;
    if (selected) return item_selection_;
    if (highlighted) return item_highlight_;
    return item_normal_;
}

int ControlGrid::first_visible_row() const {
    // The vertical bar counts rows, so its position is the first row shown; the bar is reached
    // through a non-const this.
    return const_cast<ControlGrid*>(this)->vertical_bar().scroll_position();
}

int ControlGrid::horizontal_offset() const {
    return const_cast<ControlGrid*>(this)->horizontal_bar().scroll_position();
}

void ControlGrid::set_rect(host::Point position, host::Size size) {
    ControlScrollView::set_rect(position, size);
    relayout();
}

void ControlGrid::relayout() {
    GridModel& m = model();
    const int rows = m.rows(), columns = m.columns();
    const int r = row_height(), h = header_height();
    int fixed = 0, weights = 0, last_weighted = -1;
    // Non-negative widths add to the fixed total; negative ones add their magnitude to the weight
    // total, and the last weighted column is remembered so it can take the rounding remainder.
    std::vector<int> widths(static_cast<std::size_t>(std::max(0, columns)));
    for (int c = 0; c < columns; ++c) {
        widths[c] = column_width(c);
        if (widths[c] >= 0) {
            fixed += widths[c];
        } else {
            weights -= widths[c];
            last_weighted = c;
        }
    }
    // The content is as wide as the fixed columns and as tall as the header plus every row; a
    // negative row height counts as 0.
    layout_content(cells_, {fixed, h + std::max(0, r) * rows});
    const host::Rect area = cells_.rect();
    // Only the width the fixed columns leave is shared; with 100 free and three weight-1 columns
    // the shares are 33, 33, and the last gets the remaining 34.
    const int free = std::max(0, area.width - fixed);
    // offsets_ ends with columns + 1 entries: each column's left edge, then the total width.
    offsets_.assign(1, 0);
    int left = free;
    for (int c = 0; c < columns; ++c) {
        int w = widths[c];
        if (w < 0) {
            w = c == last_weighted ? left
                                   : static_cast<int>(static_cast<long long>(free) * -w / weights);
            left -= w;
        }
        offsets_.push_back(offsets_.back() + w);
    }
    // A row height of 0 pages nothing (and no row is hit or painted).
    if (r > 0) {
        vertical_bar().set_range(0, rows);
        // The page is the number of whole rows that fit below the header.
        vertical_bar().set_page(std::max(0, (area.height - h) / r));
        // Horizontal scrolling is in pixels over the total column width.
        horizontal_bar().set_range(0, offsets_.back());
        horizontal_bar().set_page(area.width);
    }
    place_bars();
    place_editor();
    invalidate();
}

host::Rect ControlGrid::cell_rect(int column, int row) const {
    const host::Rect a = cells_.rect();
    // A column outside the offsets gives an empty rectangle.
    if (column < 0 || column + 1 >= static_cast<int>(offsets_.size())) return {};
    const int x = a.x + offsets_[column] - horizontal_offset();
    const int w = offsets_[column + 1] - offsets_[column];
    const int r = const_cast<ControlGrid*>(this)->row_height();
    const int h = const_cast<ControlGrid*>(this)->header_height();
    if (row == kHeader) return {x, a.y, w, h};
    // Rows are placed relative to the first visible row, so rows scrolled past get a y above the
    // area.
    return {x, a.y + h + r * (row - first_visible_row()), w, r};
}

ControlGrid::Area ControlGrid::area_at(host::Point p) const {
    const host::Rect a = cells_.rect();
    if (!a.contains(p)) return Area::outside;
    const int h = const_cast<ControlGrid*>(this)->header_height();
    if (p.y < a.y + h) return Area::header;
    // Points inside the area but below the last row count as outside.
    return row_at(p) >= 0 ? Area::rows : Area::outside;
}

int ControlGrid::row_at(host::Point p) const {
    auto* self = const_cast<ControlGrid*>(this);
    const host::Rect a = cells_.rect();
    const int r = self->row_height(), h = self->header_height();
    // A point above the area gives -1; a point in the header band gives kHeader.
    if (p.y < a.y + h) return p.y >= a.y ? kHeader : -1;
    if (r <= 0 || p.y >= a.bottom()) return -1;
    // Integer division picks the row: with row height 40, no header and first row 5, a point 90 px
    // below the top gives 5 + 2 = 7.
    const int row = first_visible_row() + (p.y - a.y - h) / r;
    return row < self->model().rows() ? row : -1;
}

int ControlGrid::column_at(host::Point p) const {
    // x is in content pixels, so the horizontal scroll is added back before the linear search; a
    // point past the last column gives -1.
    const int x = p.x - cells_.rect().x + horizontal_offset();
    for (std::size_t c = 0; c + 1 < offsets_.size(); ++c)
        if (x >= offsets_[c] && x < offsets_[c + 1]) return static_cast<int>(c);
    return -1;
}

GridCell ControlGrid::cell_at(host::Point p) const {
    GridCell cell;
    cell.column = column_at(p);
    cell.row = row_at(p);
    // A point outside the columns is measured against column 0; argument packs the grid-coordinate
    // point as a message parameter.
    const host::Rect r = cell_rect(std::max(0, cell.column), cell.row);
    cell.point = {p.x - r.x, p.y - r.y};
    cell.argument = host::make_lparam(p.x, p.y);
    return cell;
}

void ControlGrid::paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) {
    // Disabled wins over hot; the frame covers the whole control and is drawn before the scroll
    // view paints over it.
    const Picture& frame = !is_enabled()
                               ? frame_disabled_
                               : (container().hot() == this ? frame_highlighted_ : frame_normal_);
    frame.draw(dc, position(), size());
    ControlScrollView::paint(dc, dirty_origin, dirty_size);
}

void ControlGrid::paint_cells(host::DeviceContext& dc) {
    GridModel& m = model();
    const int columns = m.columns();
    // The offsets must match the model's current column count; columns added or removed without a
    // relayout are reported here as a fatal error.
    if (static_cast<int>(offsets_.size()) != columns + 1)
        platform::report_fatal_error(
            u"ControlGrid::Painter::paint",
            u"Number of items in grid " + name() + u" had changed, but no refresh was called");
    const host::Rect area = cells_.rect();
    // Cells are clipped to the cell area, and the saved state is restored at the end.
    const host::DeviceContext::State saved = dc.save();
    dc.intersect_clip(area);
    const int h = header_height(), r = row_height();
    if (h > 0)
        for (int c = 0; c < columns; ++c) {
            const host::Rect cell = cell_rect(c, kHeader);
            paint_header_cell(c, dc, cell.position(), cell.size());
        }
    if (r > 0) {
        const int rows = m.rows();
        for (int row = first_visible_row(); row < rows; ++row) {
            const int top = area.y + h + r * (row - first_visible_row());
            // Painting stops at the first row whose top is at or below the area's bottom; the last
            // row drawn may be cut by the clip.
            if (top >= area.bottom()) break;
            for (int c = 0; c < columns; ++c) {
                const host::Rect cell = cell_rect(c, row);
                paint_cell(c, row, dc, cell.position(), cell.size(), m.selected(c, row),
                           m.highlighted(c, row));
            }
        }
    }
    dc.restore(saved);
}

void ControlGrid::cells_pointer_move(host::Point p) {
    const GridCell cell = cell_at(p);
    // The hot cell follows the pointer only over rows; elsewhere it is cleared with -1, -1.
    if (area_at(p) == Area::rows)
        model().set_hot(cell.column, cell.row);
    else
        model().set_hot(-1, -1);
    // Drags reach the model only when the press began on rows.
    if (down_area_ == Area::rows) model().pointer_drag(cell);
}

void ControlGrid::cells_pointer_down(host::Point p) {
    // A press outside the open editor commits it first.
    if (editor_ && !editor_->rect().contains(p)) end_edit(true);
    const GridCell cell = cell_at(p);
    const Area area = area_at(p);
    // A press within column 0's indent goes only to indent_clicked, and down_area_ is not updated
    // from it.
    if (area == Area::rows && cell.column == 0 && cell.point.x < indent(cell.row)) {
        indent_clicked(cell);
        return;
    }
    down_area_ = area;
    if (area == Area::rows) model().pointer_down(cell);
}

void ControlGrid::cells_pointer_up(host::Point p) {
    // down_area_ is cleared before any callback, so each press is used once.
    const Area down = down_area_;
    down_area_ = Area::outside;
    const GridCell cell = cell_at(p);
    const Area area = area_at(p);
    // A header click needs both press and release in the header; a row press always gets
    // pointer_up, but a click only when released over rows.
    if (down == Area::header && area == Area::header) {
        header_clicked(cell);
    } else if (down == Area::rows) {
        model().pointer_up(cell);
        if (area == Area::rows) cell_clicked(cell);
    }
}

void ControlGrid::cells_context_down(host::Point p) {
    const GridCell cell = cell_at(p);
    const Area area = area_at(p);
    // Context presses outside or on an indent are ignored, so their release does nothing either.
    if (area == Area::outside) return;
    if (area == Area::rows && cell.column == 0 && cell.point.x < indent(cell.row)) return;
    context_pressed_ = true;
    model().context_down(cell);
}

void ControlGrid::cells_context_up(host::Point p) {
    if (!context_pressed_) return;
    context_pressed_ = false;
    const GridCell cell = cell_at(p);
    model().context_up(cell);
    const Area area = area_at(p);
    // The release's area, not the press's, chooses header context or cell context.
    if (area == Area::header)
        header_context(cell);
    else if (area == Area::rows)
        cell_context(cell);
}

void ControlGrid::on_gesture(host::Point, int value) {
    // Each gesture step scrolls three rows.
    vertical_bar().set_position(first_visible_row() + 3 * value);
}

void ControlGrid::context_for_current() {
    GridCell cell = model().current_cell();
    const host::Rect a = cells_.rect();
    const host::Rect r = cell_rect(std::max(0, cell.column), cell.row);
    // Without a current column or row the point falls a fifth of the way into the cell area;
    // otherwise it is the cell's centre.
    const int x = cell.column >= 0 ? r.x + r.width / 2 : a.x + a.width / 5;
    const int y = cell.row >= 0 ? r.y + r.height / 2 : a.y + a.height / 5;
    // As in cell_at, point is relative to the cell rectangle and argument is in grid coordinates.
    cell.point = {x - r.x, y - r.y};
    cell.argument = host::make_lparam(x, y);
    cell_context(cell);
}

bool ControlGrid::on_keydown(platform::KeyCode key) {
    // The scroll view sees keys first; then an open editor takes every key, Esc cancelling and
    // Enter committing.
    if (ControlScrollView::on_keydown(key)) return true;
    if (editor_) {
        if (key == platform::key_esc || key == platform::key_enter) {
            end_edit(key == platform::key_enter);
            return true;
        }
        return editor_->on_keydown(key);
    }
    if (key == platform::key_contextmenu) {
        context_for_current();
        return true;
    }
    if (key == platform::key_enter) {
        // Enter arms the 0.5 s long press once and still returns false, so Enter goes on
        // elsewhere; releasing Enter first cancels it, and if it fires the current cell's context
        // opens.
        if (!long_press_.is_active()) long_press_.after(0.5);
        return false;
    }
    if (!model().key(key)) return false;
    // A key the model uses may change rows or scrolling, so the grid is laid out again.
    relayout();
    return true;
}

bool ControlGrid::on_keyup(platform::KeyCode key) {
    if (key == platform::key_enter) long_press_.cancel();
    return ControlScrollView::on_keyup(key);
}

void ControlGrid::timer_expired(platform::Timer*) {
    context_for_current();
}

int ControlGrid::on_scroll(Control* sender, int position) {
    // Only the grid's own bars move the editor and repaint; other senders go to the scroll view.
    if (sender != &vertical_bar() && sender != &horizontal_bar())
        return ControlScrollView::on_scroll(sender, position);
    place_editor();
    invalidate();
    return 0;
}

void ControlGrid::current_changed() {
    on_checked_changed(this);
    invalidate();
}

void ControlGrid::hot_changed(int, int) {
    on_hot_changed(this, -1, -1);
    invalidate();
}

void ControlGrid::scroll_to_row(int row) {
    const int first = first_visible_row();
    const int page = vertical_bar().page();
    // Scrolls as little as needed: up to make the row first, or down to make it last; with a page
    // of 0 only upward scrolling happens.
    if (row < first)
        vertical_bar().set_position(row);
    else if (page > 0 && row >= first + page)
        vertical_bar().set_position(row - page + 1);
}

void ControlGrid::begin_edit(Control& editor, int column, int row) {
    // Starting on a different editor commits the open one.
    if (editor_ && editor_ != &editor) end_edit(true);
    editor_ = &editor;
    edit_column_ = column;
    edit_row_ = row;
    place_editor();
}

void ControlGrid::place_editor() {
    if (!editor_) return;
    // The editor is clipped to the cell area and hidden once its cell is scrolled fully out.
    const host::Rect r = cell_rect(edit_column_, edit_row_).intersect(cells_.rect());
    editor_->set_rect(r.position(), r.size());
    editor_->set_visible(!r.empty());
}

void ControlGrid::end_edit(bool committed) {
    if (!editor_) return;
    editor_->set_visible(false);
    const GridCell cell{edit_column_, edit_row_, {}, 0};
    // State is cleared before edit_finished, so the callback sees editing() false and can begin a
    // new edit.
    editor_ = nullptr;
    edit_column_ = edit_row_ = -1;
    edit_finished(cell, committed);
    invalidate();
}

void ControlGrid::on_blur() {
    // Losing focus commits the open edit.
    end_edit(true);
    ControlScrollView::on_blur();
}

void ControlGrid::on_enabled_changed(bool enabled) {
    // Disabling the grid cancels the open edit.
    if (!enabled) end_edit(false);
    ControlScrollView::on_enabled_changed(enabled);
}

}  // namespace skinner
