#pragma once
// Replaces a whole file in one step on the host: the bytes go to a temporary
// file beside the target, are flushed to storage, and the temporary file is
// then renamed over the target. A reader sees the old file or the new one,
// never a part; a failure (a full disk, a missing folder) leaves the old file
// as it was and no temporary file behind. Only a regular file (or none) is
// replaced: a device such as /dev/null or a folder is refused.
//
// Two shapes share the one replace: a file held in memory is written whole
// by write_file_atomically; a file too large for that (a ringtone streamed by
// the encoder) is written by its producer into a temporary file of its own
// beside the target and put in place by commit_replacement.
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// False (and errno-based `error` text, when given) when the file could not be
// written whole. `mode` is the new file's permission bits (before the umask).
// The temporary file is `<target>.<pid>.tmp`; writers of the same file in
// this process take turns, so they never share it, and a stale one left by a
// killed process of the same number is replaced.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           std::string* error = nullptr, unsigned mode = 0644);

// Puts a complete `temporary` file (in target's folder) in place of `target`:
// flushes it to storage, renames it over target and flushes the folder, so
// that after a crash the target is the old file or the whole new one. False
// with `error` text when target is no regular file or a step fails; the
// temporary file is then deleted and the target left as it was.
bool commit_replacement(const std::filesystem::path& temporary, const std::filesystem::path& target,
                        std::string* error = nullptr);

}  // namespace host
