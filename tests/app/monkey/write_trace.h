#pragma once
// What a program wrote where, from a system-call trace (strace -f -y): every
// file opened for writing, created, renamed, linked, removed or changed, with
// paths resolved against the program's folder and the folders named by
// descriptors. The monkey runs the program under it to prove that nothing was
// written outside its device.
#include <filesystem>
#include <string>
#include <vector>

namespace monkey {

// The trace's command prefix, writing to `trace_file`; empty when strace is
// missing.
std::vector<std::string> write_trace_command(const std::filesystem::path& trace_file);

// The paths the traced program changed outside `allowed` (and outside the
// devices and process files every program uses: /dev/null, /dev/shm, /proc).
// Relative paths are taken from `folder`, the program's working folder.
std::vector<std::string> writes_outside(const std::string& trace,
                                        const std::filesystem::path& folder,
                                        const std::filesystem::path& allowed);

}  // namespace monkey
