/*
 * Builds and keeps one folder's entries for the file browser. Opening normalises the path. A
 * filesystem walk collects sub-folders and audio files, which are sorted by kind and then by
 * case-folded name. After each refresh, the current row is restored by path. refresh relies on
 * open having set folder_ and on select to place current_. set_current and command_of check every
 * row index against the entry count.
 */
#include "app/browser/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "host/core/environment.h"
#include "host/fs/device_path.h"
#include "host/fs/special_folder.h"
#include "platform/services/file_system.h"
#include "platform/services/path_macros.h"

namespace app {

using platform::exists;
}  // namespace app

namespace app {

namespace {

class EntryCollector : public platform::FolderVisitor {
public:
    explicit EntryCollector(std::vector<FolderListing::Entry>& out) : out_(out) {}
    // Files whose extension is not in the audio list are skipped. Returning true keeps the walk
    // going.
    bool on_file(const std::u16string& path) override {
        if (FolderListing::is_audio_file(path))
            out_.push_back({path, platform::file_name_part(path), FolderListing::audio_file});
        return true;
    }
    bool on_folder(const std::u16string& path) override {
        out_.push_back({path, platform::file_name_part(path), FolderListing::folder});
        return true;
    }

private:
    std::vector<FolderListing::Entry>& out_;
};

std::u16string lower_ascii(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

}  // namespace

bool FolderListing::is_audio_file(std::u16string_view path) {
    if (platform::extension_position(path) < 0) return false;
    static constexpr std::u16string_view kAudio[] = {u"mp3",  u"wav",  u"ogg", u"mpc",
                                                     u"flac", u"opus", u"oga", u"m4a",
                                                     u"m4b",  u"m4r",  u"mp4", u"aac"};
    const std::u16string ext = lower_ascii(platform::extension(path));
    return std::find(std::begin(kAudio), std::end(kAudio), ext) != std::end(kAudio);
}

void FolderListing::open(std::u16string_view path) {
    std::u16string normal = platform::strip_separator(path);
    // A relative path gains a leading slash, so "Music" becomes "/Music". A path starting with %
    // is left as it is for macro expansion.
    if (normal.empty() || (normal[0] != u'/' && normal[0] != u'\\' && normal[0] != u'%'))
        normal = u"/" + normal;
    normal = platform::expand_path_macros(normal);
    folder_ = exists(normal) ? normal : u"/";
    refresh();
}

bool FolderListing::at_root() const {
    // An empty folder, as before any open, also counts as the root.
    return folder_.empty() || folder_ == u"/" || folder_ == u"\\";
}

std::u16string FolderListing::selected_path() const {
    return item_path(current_);
}

std::u16string FolderListing::item_path(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<size_t>(index)].path;
}

void FolderListing::set_current(int row) {
    current_ = row >= 0 && row < static_cast<int>(entries_.size()) ? row : -1;
}

void FolderListing::refresh() {
    // The path is taken before the entries are cleared, because selected_path reads them.
    const std::u16string remembered = selected_path();
    entries_.clear();
    // The up entry goes first and stays outside the sort. Its path is the parent with no trailing
    // separator.
    if (!at_root())
        entries_.push_back({platform::strip_separator(platform::parent(folder_)), u"", up});
    const size_t first = entries_.size();
    EntryCollector collect(entries_);
    platform::walk(collect, at_root() ? std::u16string(u"\\") : folder_, u"*", u"*", false);
    // Sort keys computed once: a folder may hold thousands of files.
    std::vector<std::pair<std::u16string, size_t>> keys;
    keys.reserve(entries_.size() - first);
    for (size_t i = first; i < entries_.size(); ++i)
        keys.emplace_back(platform::normalized(entries_[i].name), i);
    std::sort(keys.begin(), keys.end(), [this](const auto& a, const auto& b) {
        const int ka = entries_[a.second].kind, kb = entries_[b.second].kind;
        // Kind values order the groups: folders (2) come before audio files (4). Within a kind,
        // the normalised names decide.
        return ka != kb ? ka < kb : a.first < b.first;
    });
    // Entries before first (the up entry, if any) are copied as they are. The rest are moved in
    // key order.
    std::vector<Entry> sorted(entries_.begin(), entries_.begin() + static_cast<long>(first));
    sorted.reserve(entries_.size());
    for (const auto& key : keys) sorted.push_back(std::move(entries_[key.second]));
    entries_ = std::move(sorted);
    select(remembered);
}

void FolderListing::select(std::u16string_view path) {
    const int n = static_cast<int>(entries_.size());
    current_ = n > 0 ? 0 : -1;
    if (path.empty() || n == 0) return;
    // An exact path match wins. The search runs from the end, so a duplicate path resolves to its
    // last entry.
    for (int i = n - 1; i >= 0; --i)
        if (entries_[static_cast<size_t>(i)].path == path) {
            current_ = i;
            return;
        }
    const std::u16string wanted = platform::normalized(path);
    // Without a match, entry 0 (possibly the up entry) is skipped, and the last entry whose
    // normalised path sorts below the wanted one is taken. If none does, current_ stays 0. For
    // example, with entries up, .../A, .../C and wanted .../B: C is not below B but A is, so A
    // becomes current.
    for (int i = n - 1; i >= 1; --i)
        if (platform::normalized(entries_[static_cast<size_t>(i)].path) < wanted) {
            current_ = i;
            return;
        }
}

std::u16string FolderListing::command_of(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return {};
    switch (entries_[static_cast<size_t>(row)].kind) {
        case up:
            return u"PickUp";
        case folder:
            return u"PickFolder";
        default:
            return u"Select";
    }
}

std::u16string FolderListing::first_run_folder() {
    const std::u16string music = host::special_folder_path(host::CSIDL_WINDOWS);
    if (!music.empty() && exists(music)) return music;
    const std::u16string home = host::to_device_path(host::home_folder());
    return home.empty() ? std::u16string(u"\\") : home;
}

}  // namespace app
