#pragma once
// What the file browser ("lstFiles") shows: one folder of the device at a
// time, as an up entry (not at the root), its sub-folders and the audio files
// the program reads (by extension, without regard to case), sorted by kind
// and then by name without regard to case, with a current row. The grid
// control that draws it holds one of these. User-interface thread only.
#include <string>
#include <string_view>
#include <vector>

namespace app {

class FolderListing {
public:
    enum Kind : int { up = 1, folder = 2, audio_file = 4 };
    struct Entry {
        std::u16string path;  // expanded, backslashes, no trailing separator
        std::u16string name;  // the last component; empty for the up entry
        int kind = folder;
    };

    // The folder becomes current when it exists, else the root; then refresh.
    void open(std::u16string_view path);
    // Lists the folder again, keeping the selected path (or the nearest entry
    // before it when it vanished).
    void refresh();
    bool at_root() const;
    const std::u16string& current_folder() const { return folder_; }
    std::u16string selected_path() const;
    std::u16string item_path(int index) const;
    // The entry of the exact path (searched from the end), else the last one
    // from entry 1 down that sorts before it, else entry 0; empty: entry 0.
    void select(std::u16string_view path);

    int current() const { return current_; }
    void set_current(int row);
    const std::vector<Entry>& entries() const { return entries_; }
    // The command activating the entry sends: "PickUp", "PickFolder" or
    // "Select"; empty for no entry.
    std::u16string command_of(int row) const;

    // An extension of a format the program reads, in any case: mp3, wav,
    // ogg, oga, opus, flac, mpc, and the MP4 family (m4a, m4b, m4r, mp4) and
    // raw AAC. The file's contents decide whether it really plays.
    static bool is_audio_file(std::u16string_view path);
    // Where the browser starts when the settings hold no folder: the user's
    // music folder, else the home folder, as device paths.
    static std::u16string first_run_folder();

private:
    std::u16string folder_;
    std::vector<Entry> entries_;
    int current_ = -1;
};

}  // namespace app
