#pragma once
// Searching a folder by name pattern, one match at a time. The pattern is the
// last component of the path ("\Music\*.mp3"); "*" stands for any run of
// characters, "?" for one, "*.*" for every name, and letters match without
// regard to case, as on the device. A path without wildcards finds that one
// entry. Matches come in the order the file system returns them, "." and ".."
// included for a pattern that matches them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/fs/file_attributes.h"

namespace host {

struct FindData {
    std::u16string name;
    FileStatus status;
};

// True when the name matches the pattern (case-insensitive, "*" and "?").
bool matches_pattern(std::u16string_view name, std::u16string_view pattern);

class FileFind {
public:
    FileFind();
    ~FileFind();
    FileFind(const FileFind&) = delete;
    FileFind& operator=(const FileFind&) = delete;

    // Starts a search and gives the first match; false when nothing matches.
    bool first(std::u16string_view device_pattern, FindData& out);
    // The next match; false at the end.
    bool next(FindData& out);
    void close();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace host
