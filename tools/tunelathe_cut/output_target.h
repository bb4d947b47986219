#pragma once
// Where a ringtone is written, decided before the conversion starts:
//   no --output: the first free name the save workflow would propose, claimed
//     at once (created empty and exclusively), so runs started together never
//     share a name;
//   --output to a new file: that name, claimed the same way;
//   --output onto an existing file: refused without --force; with it, the
//     ringtone is written to a temporary file beside it, which replaces the old
//     file by a rename only once it is complete, so the old file survives a
//     failure or Ctrl-C.
#include <filesystem>
#include <string>

namespace cut {

struct CutOptions;

struct OutputTarget {
    std::u16string path;        // device path of the ringtone
    std::u16string write_path;  // device path the job writes: path, or a temporary file
    std::filesystem::path host_path;
};

// False with a message when no file can be claimed.
bool prepare_output(const CutOptions& options, const std::u16string& input, OutputTarget& target,
                    std::string& error);
// Puts a completed ringtone in place; false with a message when that fails.
bool commit_output(const OutputTarget& target, std::string& error);
// Removes what was claimed or written for a ringtone that was not made.
void discard_output(const OutputTarget& target);

}  // namespace cut
