#pragma once
// Where a ringtone is written, decided before the conversion starts:
//   no --output: the first free name the save workflow would propose, claimed
//     at once (created empty and exclusively), so runs started together never
//     share a name;
//   --output to a new file: that name, claimed the same way;
//   --output onto an existing file: refused without --force.
// Either way the ringtone is written to a temporary file beside it, which
// replaces the claimed (empty) or old file only once it is complete, so no
// failure, Ctrl-C or kill leaves a partial ringtone under that name, and an
// old file survives.
#include <filesystem>
#include <memory>
#include <string>

#include "audio/job/output_replacement.h"

namespace cut {

struct CutOptions;

struct OutputTarget {
    std::u16string path;  // device path of the ringtone
    std::filesystem::path host_path;
    bool claimed = false;  // the name was free and is held by an empty file of ours
    std::unique_ptr<audio::OutputReplacement> replacement;  // the temporary file the job writes

    const std::u16string& write_path() const { return replacement->path(); }
};

// False with a message when no file can be claimed.
bool prepare_output(const CutOptions& options, const std::u16string& input, OutputTarget& target,
                    std::string& error);
// Puts a completed ringtone in place; false with a message when that fails.
bool commit_output(OutputTarget& target, std::string& error);
// Removes what was claimed or written for a ringtone that was not made.
void discard_output(OutputTarget& target);

}  // namespace cut
