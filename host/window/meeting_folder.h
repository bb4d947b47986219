#pragma once
// The folder where the device's processes meet: the single-instance lock
// files and the window sockets of running copies. It is the runtime folder
// (host/core/environment.h) when TUNELATHE_TEMP or XDG_RUNTIME_DIR gives one.
// Without either, the shared temporary folder would let another user plant a
// socket that answers as a running copy, or hold the lock, so a private
// folder "tunelathe-<uid>" inside it is used instead: made with mode 0700 and
// checked to be a real folder of this user that no one else may enter.
#include <filesystem>
#include <string>

namespace host {

// Empty (with the reason) when no safe folder can be had.
std::filesystem::path meeting_folder(std::string* reason = nullptr);

}  // namespace host
