/*
 * Shows a FolderListing as a three-column skinned grid and turns row activation into form
 * commands. The listing holds the entries and its own current row. The nested Model counts rows
 * from the listing and holds the grid's current row. open, refresh and select copy that row
 * between the two, then relayout and repaint. Taps and Enter both go through activate, which sends
 * the listing's command for the row.
 */
#include "app/browser/file_browser.h"

namespace app {

FileBrowser::FileBrowser(skinner::Container& container, std::u16string name, int mode)
    : ControlGrid(container, std::move(name), mode) {
    // The icon and indent widths feed column_width, so they are read before the first relayout.
    read_browser_properties();
    relayout();
}

void FileBrowser::read_properties() {
    ControlGrid::read_properties();
    read_browser_properties();
    relayout();
}

void FileBrowser::read_browser_properties() {
    if (mode() == mode_not_skinned) return;
    icon_width_ = scaled_integer_property(u"IconWidth", 1);
    indent_width_ = scaled_integer_property(u"IndentWidth", 0);
    icon_up_ = picture_property(u"IconUp", skinner::Picture());
    icon_folder_ = picture_property(u"IconFolder", skinner::Picture());
    icon_audio_ = picture_property(u"IconAudioFile", skinner::Picture());
}

void FileBrowser::open(std::u16string_view path) {
    listing_.open(path);
    model_.set_current(listing_.current());
    relayout();
    // The listing reports -1 only when it holds no entries, and scrolling is skipped then.
    if (model_.current() >= 0) scroll_to_row(model_.current());
    invalidate();
}

void FileBrowser::refresh() {
    // The grid's row is copied into the listing first, because keys and the stylus move only the
    // model's row. refresh then re-finds that entry's path in the new listing.
    listing_.set_current(model_.current());
    listing_.refresh();
    model_.set_current(listing_.current());
    relayout();
    invalidate();
}

void FileBrowser::select(std::u16string_view path) {
    listing_.select(path);
    model_.set_current(listing_.current());
    if (model_.current() >= 0) scroll_to_row(model_.current());
    invalidate();
}

int FileBrowser::column_width(int column) {
    switch (column) {
        case 0:
            return icon_width_;
        case 1:
            return indent_width_;
        default:
            return -1;  // the name takes the rest
    }
}

void FileBrowser::paint_cell(int column, int row, host::DeviceContext& dc, host::Point origin,
                             host::Size size, bool selected, bool highlighted) {
    const skinner::ButtonLook& row_look = look(selected, highlighted);
    row_look.picture.draw(dc, origin, size);
    // The row background is drawn for every cell, even rows past the listing, before this bounds
    // check.
    if (row < 0 || row >= static_cast<int>(listing_.entries().size())) return;
    const FolderListing::Entry& entry = listing_.entries()[static_cast<size_t>(row)];
    if (column == 0) {
        const skinner::Picture& icon = entry.kind == FolderListing::up       ? icon_up_
                                       : entry.kind == FolderListing::folder ? icon_folder_
                                                                             : icon_audio_;
        const host::Size s = icon.natural_size();
        // The icon keeps its natural size and is centred. For example, a 16-wide icon in a 24-wide
        // cell starts (24 - 16) / 2 = 4 pixels in.
        icon.draw(dc,
                  {origin.x + (size.width - s.width) / 2, origin.y + (size.height - s.height) / 2},
                  s);
    } else if (column == 2) {
        const host::Point min = cell_border_min(), max = cell_border_max();
        // A name longer than the row is shortened with "…", never cut mid-letter.
        row_look.font.draw_text_ellipsis(
            dc, row_look.color, entry.name, {origin.x + min.x, origin.y + min.y},
            {size.width - min.x - max.x, size.height - min.y - max.y}, 0, 1);
    }
}

void FileBrowser::activate(int row) {
    const std::u16string command = listing_.command_of(row);
    // A row with no entry gives an empty command, so nothing is sent.
    if (!command.empty()) execute_command(command);
}

void FileBrowser::cell_clicked(const skinner::GridCell& cell) {
    ControlGrid::cell_clicked(cell);
    activate(cell.row);
}

bool FileBrowser::on_keydown(platform::KeyCode key) {
    if (ControlGrid::on_keydown(key)) return true;
    if (key == platform::key_enter) {
        activate(model_.current());
        return true;
    }
    // At the root Esc is left unhandled and the method returns false.
    if (key == platform::key_esc && !listing_.at_root()) {
        execute_command(u"PickUp");
        return true;
    }
    return false;
}

}  // namespace app
