#pragma once
// The remembered marks as a file: a version line, then one song a line, the
// least recently used first:
//
//   Tunelathe marks 1
//   <size> <mtime_ns> <start> <end> <path>
//
// fields split by one tab, numbers in the C locale, the path last with every
// byte below 0x20, 0x7F and '%' written as %XX, so that no path can break a
// line or forge another song. The file is a person's to edit or damage and
// another program's to clobber: reading trusts nothing. Another version line
// (or none) gives no songs; a line that fails any check is skipped alone; a
// text longer than kMaxMarksFileBytes gives no songs. At most kMaxMarkedSongs
// are kept (the most recent), a path repeated keeps its last line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/marks/marks.h"

namespace app {

inline constexpr std::size_t kMaxMarkedSongs = 500;
inline constexpr std::size_t kMaxSongPathBytes = 4096;
// Every song at its longest path, escaped, with room to spare.
inline constexpr std::size_t kMaxMarksFileBytes = 8 * 1024 * 1024;

// Songs in the file, least recently used first.
std::vector<MarkedSong> parse_marks_file(std::string_view text);
// The file's text for the songs (least recently used first); songs that would
// not read back (invalid marks, an empty, relative or over-long path) are left out.
std::string format_marks_file(const std::vector<MarkedSong>& songs);

}  // namespace app
