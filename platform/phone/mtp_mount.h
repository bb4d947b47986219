#pragma once
// Phones the desktop mounted over MTP: gvfs shows each under
// $XDG_RUNTIME_DIR/gvfs (else ~/.gvfs) as a folder "mtp:host=HOST", with one
// folder per storage of the phone. Many phones refuse plain writes through
// that mount, so a file is sent with the desktop's copy tool ("gio copy FILE
// mtp://HOST/STORAGE/Ringtones/NAME"), which every phone takes, into the
// storage's "Ringtones" folder (made with "gio mkdir" when missing). A file
// of that name on the phone is never replaced, and a failed copy leaves no
// part of the file there. Any thread; a send blocks while the tool runs.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/phone/phone_target.h"

namespace platform {

// The desktop's gvfs mount folder: $XDG_RUNTIME_DIR/gvfs, else ~/.gvfs.
std::filesystem::path gvfs_folder();
// One target per storage of every phone mounted there.
std::vector<PhoneTarget> mtp_storages(const std::filesystem::path& gvfs);

SendResult mtp_copy(const PhoneTarget& storage, const std::string& host_file);

}  // namespace platform
