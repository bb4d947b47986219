/*
 * Writes a ringtone under a claimed temporary name beside its destination, then either renames it
 * over the destination on commit() or deletes it on discard() or destruction. done_ lets only the
 * first of those calls act.
 */
#include "audio/job/output_replacement.h"

#include <unistd.h>

#include <string>

#include "audio/job/ringtone_name.h"
#include "host/core/text.h"
#include "host/fs/atomic_file.h"
#include "host/fs/device_path.h"
#include "platform/services/file_system.h"

namespace audio {

OutputReplacement::OutputReplacement(std::u16string destination)
    : destination_(std::move(destination)) {
    // Hidden, and marked with the process, so two programs never share one.
    const std::u16string base = u"." + platform::file_name_part(destination_) + u".part-" +
                                host::utf8_to_utf16(std::to_string(getpid()));
    // The name is claimed with extension "tmp" and a numbered suffix. When the claim fails, path()
    // stays empty and commit() returns false.
    if (claim_ringtone_path(platform::folder_part(destination_), base, u"tmp", temporary_) !=
        Claim::claimed)
        temporary_.clear();
}

OutputReplacement::~OutputReplacement() {
    discard();
}

bool OutputReplacement::commit(std::string* error) {
    if (done_ || temporary_.empty()) return false;
    // done_ is set before the rename, so the destructor's discard() never deletes anything after a
    // commit, whether the commit worked or not.
    done_ = true;
    return host::commit_replacement(host::to_host_path(temporary_),
                                    host::to_host_path(destination_), error);
}

void OutputReplacement::discard() {
    if (done_) return;
    done_ = true;
    if (!temporary_.empty()) platform::delete_file(temporary_);
}

}  // namespace audio
