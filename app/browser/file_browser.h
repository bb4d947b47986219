#pragma once
// The file browser "lstFiles": a grid of three columns (icon, an empty
// indent, the name) over a FolderListing. Activating a row (a tap, or Enter)
// sends the owning form "PickUp", "PickFolder" or "Select"; Esc sends
// "PickUp" unless the browser shows the root. Icons: "IconUp",
// "IconFolder", "IconAudioFile"; column widths "IconWidth" and "IndentWidth".
#include <string>
#include <string_view>

#include "app/browser/folder_listing.h"
#include "skin/grid/control_grid.h"
#include "skin/grid/grid_list_model.h"

namespace app {

class FileBrowser : public skinner::ControlGrid {
public:
    FileBrowser(skinner::Container& container, std::u16string name = u"lstFiles",
                int mode = mode_skinned);

    void open(std::u16string_view path);
    void refresh();
    bool at_root() const { return listing_.at_root(); }
    const std::u16string& current_folder() const { return listing_.current_folder(); }
    std::u16string selected_path() const { return listing_.item_path(model_.current()); }
    std::u16string item_path(int index) const { return listing_.item_path(index); }
    // What activating the current row would send: "PickUp", "PickFolder",
    // "Select", or nothing without a current row. The grid's row is the current
    // one: the keys and the stylus move it, not the listing's.
    std::u16string selected_command() const { return listing_.command_of(model_.current()); }
    // Makes the row of the path current (the listing's rule) and shows it.
    void select(std::u16string_view path);
    const FolderListing& listing() const { return listing_; }

    skinner::GridModel& model() override { return model_; }
    void paint_cell(int column, int row, host::DeviceContext& dc, host::Point origin,
                    host::Size size, bool selected, bool highlighted) override;
    int column_width(int column) override;
    void cell_clicked(const skinner::GridCell& cell) override;
    bool on_keydown(platform::KeyCode key) override;
    void read_properties() override;

private:
    class Model : public skinner::GridListModel {
    public:
        Model(skinner::GridHost& host, const FolderListing& listing)
            : GridListModel(host), listing_(listing) {}
        int rows() const override { return static_cast<int>(listing_.entries().size()); }
        int columns() const override { return 3; }

    private:
        const FolderListing& listing_;
    };

    void read_browser_properties();
    void activate(int row);

    FolderListing listing_;
    Model model_{*this, listing_};
    int icon_width_ = 1;
    int indent_width_ = 0;
    skinner::Picture icon_up_, icon_folder_, icon_audio_;
};

}  // namespace app
