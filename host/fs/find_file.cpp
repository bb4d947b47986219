/*
 * Lists a folder one entry at a time. first splits the device pattern into a folder and a name
 * pattern, opens the host folder into a State owned by the FileFind, and calls next. next reads
 * entries until one matches the pattern and still has a status. close, or a new first, destroys
 * the State, which closes the folder.
 */
#include "host/fs/find_file.h"

#include <dirent.h>

#include <cerrno>

#include "host/core/last_error.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"

namespace host {

struct FileFind::State {
    DIR* dir = nullptr;
    std::filesystem::path folder;
    std::u16string pattern;
    ~State() {
        if (dir) closedir(dir);
    }
};

namespace {

// Example: "Song.mp3" against "*.MP3": the star is recorded, then "." fails against "S", "o", "n"
// and "g" in turn. Each failure moves resume on by one, until ".mp3" lines up with the rest of the
// pattern.
bool match_from(std::u16string_view name, std::u16string_view pattern) {
    // Iterative wildcard match with one backtrack point for the last "*".
    size_t n = 0, p = 0, star = std::u16string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || to_lower(pattern[p]) == to_lower(name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++, resume = n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1, n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool matches_pattern(std::u16string_view name, std::u16string_view pattern) {
    // "*.*" becomes "*" so that names without a dot match too.
    if (pattern == u"*.*") pattern = u"*";
    return match_from(name, pattern);
}

FileFind::FileFind() = default;
FileFind::~FileFind() = default;

void FileFind::close() {
    state_.reset();
}

bool FileFind::first(std::u16string_view device_pattern, FindData& out) {
    close();
    const size_t cut = device_pattern.find_last_of(u"\\/");
    const std::u16string_view folder = cut == std::u16string_view::npos
                                           ? std::u16string_view(u"\\")
                                           : device_pattern.substr(0, cut + 1);
    const std::u16string_view pattern =
        cut == std::u16string_view::npos ? device_pattern : device_pattern.substr(cut + 1);
    if (pattern.empty()) {
        set_last_error(ENOENT);
        return false;
    }
    auto state = std::make_unique<State>();
    state->folder = to_host_path(folder);
    state->pattern = pattern;
    state->dir = opendir(state->folder.c_str());
    if (!state->dir) {
        set_last_error_from_errno();
        return false;
    }
    // The state is kept only once the folder has opened, so next() after a failed first returns
    // false.
    state_ = std::move(state);
    return next(out);
}

bool FileFind::next(FindData& out) {
    if (!state_) return false;
    // readdir returns null both at the end and on error, and sets errno only on error, so errno is
    // cleared to tell the two apart.
    errno = 0;
    while (dirent* entry = readdir(state_->dir)) {
        std::u16string name = ansi_to_wide(entry->d_name);
        if (!matches_pattern(name, state_->pattern)) continue;
        out.name = std::move(name);
        out.status = host_file_status(state_->folder / entry->d_name);
        if (out.status.attributes == INVALID_FILE_ATTRIBUTES) continue;  // vanished meanwhile
        return true;
    }
    set_last_error(errno ? errno : ENOENT);
    return false;
}

}  // namespace host
