#include "host/window/meeting_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/core/environment.h"

namespace host {
namespace {

bool runtime_folder_given() {
    if (!environment("TUNELATHE_TEMP").empty()) return true;
    const std::string xdg = environment("XDG_RUNTIME_DIR");
    return !xdg.empty() && access(xdg.c_str(), W_OK) == 0;
}

// Made when missing; then it must be a folder (not a link) of ours, closed
// to everyone else. A folder of ours with a wider mode is closed again.
bool private_folder(const std::filesystem::path& path, std::string& reason) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "cannot make " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        reason = path.string() + " is not a folder";
        return false;
    }
    if (st.st_uid != getuid()) {
        reason = path.string() + " belongs to another user";
        return false;
    }
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) {
        reason = "cannot close " + path.string() + " to other users";
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path meeting_folder(std::string* reason) {
    if (runtime_folder_given()) return runtime_folder();
    const std::filesystem::path path = temp_folder() / ("tunelathe-" + std::to_string(getuid()));
    std::string why;
    if (private_folder(path, why)) return path;
    if (reason) *reason = why;
    return {};
}

}  // namespace host
