/*
 * Turns a device folder into the text the user reads. On a desktop whose device root is "/", the
 * folder is mapped to its host path, tidied, and the home folder prefix is replaced by "~".
 * Otherwise the device path is returned unchanged.
 */
#include "app/ringtone/folder_for_user.h"

#include "host/core/environment.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"

namespace app {
namespace {

// "/a/b/", "/a//b" and "//a/b" as "/a/b"; the root stays "/".
std::string tidy(const std::filesystem::path& p) {
    // Repeated slashes are collapsed while copying, then trailing slashes are cut, but never below
    // a single "/".
    std::string text;
    for (char c : p.lexically_normal().string())
        if (c != '/' || text.empty() || text.back() != '/') text += c;
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool desktop_root() {
    return tidy(host::device_root()) == "/";
}

}  // namespace

std::u16string folder_as_written(const std::filesystem::path& host_folder,
                                 const std::filesystem::path& home) {
    const std::string folder = tidy(host_folder), own = tidy(home);
    // A relative home or a home of "/" never gets a "~". The slash test at own.size() keeps
    // "/home/ann2" from counting as inside "/home/ann", while "/home/ann/Music" becomes "~/Music".
    if (own.size() > 1 && own.front() == '/') {
        if (folder == own) return u"~";
        if (folder.size() > own.size() && folder.compare(0, own.size(), own) == 0 &&
            folder[own.size()] == '/')
            return u"~" + host::utf8_to_utf16(std::string_view(folder).substr(own.size()));
    }
    return host::utf8_to_utf16(folder);
}

std::u16string folder_for_user(std::u16string_view device_folder) {
    if (!desktop_root()) return std::u16string(device_folder);
    return folder_as_written(host::to_host_path(device_folder), host::home_folder());
}

}  // namespace app
