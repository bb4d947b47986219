/*
 * Decides and reserves the ringtone's file before the job runs. prepare_output either picks a
 * proposed free name in the current folder or takes the --output name, claiming the name when it
 * is free. It then makes an OutputReplacement whose temporary path is what the job writes.
 * commit_output puts that file in place and discard_output undoes what was made. Whenever a claim
 * succeeded, every later failure here deletes the empty claimed file again, while a file being
 * replaced is never deleted by this code.
 */
#include "tools/tunelathe_cut/output_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "audio/job/ringtone_name.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "platform/services/file_system.h"
#include "tools/tunelathe_cut/cut_options.h"
#include "tools/tunelathe_cut/device_paths.h"

namespace fs = std::filesystem;

namespace cut {

namespace {

// Why a new file cannot be made at `file`, in the system's own words.
std::string refusal(const fs::path& file) {
    // O_EXCL makes the attempt fail on an existing file instead of opening it, so errno carries
    // the system's reason.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(file.c_str());
    // The probe file could be created, so the system gave no reason and a general one is returned.
    return "it cannot be created there";
}

// The temporary file beside the ringtone that the job writes, claimed like a
// ringtone's name; false with a message when the folder refuses it.
bool claim_temporary(OutputTarget& target, const std::string& shown, std::string& error) {
    target.replacement = std::make_unique<audio::OutputReplacement>(target.path);
    // An empty write path is taken as the replacement having no temporary file it can write.
    if (!target.write_path().empty()) return true;
    // The empty claimed file is deleted so a failed run leaves the name free.
    if (target.claimed) platform::delete_file(target.path);
    error = "cannot write beside " + shown + ": " +
            refusal(target.host_path.parent_path() / ".tunelathe-cut-probe");
    return false;
}

bool prepare_named(const CutOptions& options, const std::u16string& input, OutputTarget& target,
                   std::string& error) {
    std::error_code ec;
    target.host_path = fs::absolute(options.output).lexically_normal();
    if (!fs::is_directory(target.host_path.parent_path(), ec)) {
        error = "cannot write " + options.output + ": no such folder";
        return false;
    }
    // The paths are compared as files, so another spelling of the input is caught. An error, such
    // as the output not existing yet, counts as not equal.
    if (fs::equivalent(target.host_path, host::to_host_path(input), ec)) {
        error = "the output would replace the input " + options.input;
        return false;
    }
    target.path = device_file_of(target.host_path, u"\\tunelathe-cut-output");
    // Only the taken case falls through to the --force checks below. A failed claim is explained
    // by probing the same path.
    switch (audio::claim_file(target.path)) {
        case audio::Claim::claimed:
            target.claimed = true;
            return claim_temporary(target, options.output, error);
        case audio::Claim::failed:
            error = "cannot write " + options.output + ": " + refusal(target.host_path);
            return false;
        case audio::Claim::taken:
            break;
    }
    if (!options.force) {
        error = options.output + " exists already; give --force to replace it";
        return false;
    }
    // Even with --force, a folder of that name is refused.
    if (fs::is_directory(target.host_path, ec)) {
        error = options.output + " is a folder";
        return false;
    }
    return claim_temporary(target, options.output, error);
}

bool prepare_proposed(const std::u16string& input, OutputTarget& target, std::string& error) {
    // Proposed names go in the current folder, which is mounted when it lies outside the device's
    // root.
    const std::u16string folder = device_folder_of(fs::current_path(), u"\\tunelathe-cut-output");
    switch (audio::claim_ringtone_path(folder, platform::base_name(input), u"mp3", target.path)) {
        case audio::Claim::claimed:
            target.claimed = true;
            target.host_path = host::to_host_path(target.path);
            // The name shown in messages is the host path of the claimed name.
            return claim_temporary(target, target.host_path.string(), error);
        case audio::Claim::taken:
            error = "every name from " + host::utf16_to_utf8(platform::base_name(input)) +
                    "_001.mp3 to _999.mp3 "
                    "is taken in " +
                    fs::current_path().string() + "; give --output";
            return false;
        case audio::Claim::failed:
            break;
    }
    // A failed claim is explained by probing a new file in the current folder.
    error = "cannot write in " + fs::current_path().string() + ": " +
            refusal(fs::current_path() / ".tunelathe-cut-probe");
    return false;
}

}  // namespace

bool prepare_output(const CutOptions& options, const std::u16string& input, OutputTarget& target,
                    std::string& error) {
    if (options.output.empty()) return prepare_proposed(input, target, error);
    return prepare_named(options, input, target, error);
}

bool commit_output(OutputTarget& target, std::string& error) {
    std::string why;
    if (target.replacement->commit(&why)) return true;
    if (target.claimed) platform::delete_file(target.path);
    // A claimed name held only our empty file, so it was deleted. An unclaimed name is an old
    // file, and the message says it was kept.
    error = target.claimed ? why : why + "; the old file is left as it was";
    return false;
}

void discard_output(OutputTarget& target) {
    // The check lets this run on a target whose replacement was never made.
    if (target.replacement) target.replacement->discard();
    if (target.claimed) platform::delete_file(target.path);
}

}  // namespace cut
