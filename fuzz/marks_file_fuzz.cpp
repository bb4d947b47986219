// The remembered marks are a file in the user's folder that anything may have
// written: any bytes must parse without harm into songs that obey the limits,
// and what parses must write back to a text that parses to the same songs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/marks/marks_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto songs =
        app::parse_marks_file(std::string_view(reinterpret_cast<const char*>(data), size));
    if (songs.size() > app::kMaxMarkedSongs) std::abort();
    for (const auto& song : songs)
        if (!app::marks_valid(song.marks) || song.key.host_path.empty() ||
            song.key.host_path.front() != '/' || song.key.host_path.size() > app::kMaxSongPathBytes)
            std::abort();
    if (app::parse_marks_file(app::format_marks_file(songs)) != songs) std::abort();
    return 0;
}
