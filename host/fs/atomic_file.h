#pragma once
// Writes a whole file in one step on the host: the bytes go to a temporary
// file beside the target, are flushed to storage, and the temporary file is
// then renamed over the target. A reader sees the old file or the new one,
// never a part; a failure (a full disk, a missing folder) leaves the old file
// as it was and no temporary file behind. Only a regular file (or none) is
// replaced: a device such as /dev/null or a folder is refused.
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// False (and errno-based `error` text, when given) when the file could not be
// written whole. `mode` is the new file's permission bits (before the umask).
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           std::string* error = nullptr, unsigned mode = 0644);

}  // namespace host
