/*
 * Maps a shell special-folder number to a device path. special_folder_path first picks the
 * device-side name; when TUNELATHE_ROOT names a folder other than "/", that name is returned as it
 * stands. Otherwise the host folder comes from XDG variables, from user-dirs.dirs or from the
 * program's install location. It is then turned into a device path and, when it lies outside the
 * device root, mounted under the device name.
 */
#include "host/fs/special_folder.h"

#include <fstream>
#include <optional>

#include "host/core/environment.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "host/fs/module.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The variable is used only when it is set and absolute; an empty or relative value falls back to
// home plus fallback, so an unset XDG_CONFIG_HOME gives ~/.config.
fs::path xdg_base(const char* variable, const char* fallback) {
    std::string value = environment(variable);
    if (!value.empty() && fs::path(value).is_absolute()) return value;
    return home_folder() / fallback;
}

// A user folder from the environment or user-dirs.dirs, as xdg-user-dir finds it.
fs::path xdg_user_dir(const std::string& key, const char* fallback) {
    std::string value = environment(key.c_str());
    if (value.empty()) {
        std::ifstream in(xdg_base("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
        for (std::string line; std::getline(in, line);) {
            const std::string prefix = key + "=\"";
            // Each matching line overwrites value, so the last KEY="..." line in the file wins; a
            // line with no closing quote leaves value as it was.
            if (line.rfind(prefix, 0) != 0) continue;
            const size_t end = line.find('"', prefix.size());
            if (end != std::string::npos) value = line.substr(prefix.size(), end - prefix.size());
        }
    }
    // Only a leading $HOME is expanded, so "$HOME/Music" becomes the home folder plus "/Music";
    // any other variable stays in place and then fails the absolute check.
    if (value.rfind("$HOME", 0) == 0) value = home_folder().string() + value.substr(5);
    if (value.empty() || !fs::path(value).is_absolute()) return home_folder() / fallback;
    return value;
}

std::optional<fs::path> user_folder(int csidl) {
    switch (csidl) {
        case CSIDL_PERSONAL:
            return xdg_user_dir("XDG_DOCUMENTS_DIR", "Documents");
        case CSIDL_WINDOWS:
            return xdg_user_dir("XDG_MUSIC_DIR", "Music");
        case CSIDL_STARTUP:
            return xdg_base("XDG_CONFIG_HOME", ".config") / "autostart";
        case CSIDL_PROGRAMS:
        case CSIDL_STARTMENU:
            return xdg_base("XDG_DATA_HOME", ".local/share") / "applications";
        case CSIDL_PROGRAM_FILES: {
            const fs::path exe = module_host_path();
            // Two levels up from the host executable, so /opt/app/bin/host gives /opt/app; /opt
            // when the executable path is unknown.
            return exe.empty() ? fs::path("/opt") : exe.parent_path().parent_path();
        }
        default:
            return std::nullopt;
    }
}

const char16_t* device_folder(int csidl) {
    switch (csidl) {
        case CSIDL_PERSONAL:
            return u"\\My Documents";
        case CSIDL_WINDOWS:
            return u"\\Windows";
        case CSIDL_STARTUP:
            return u"\\Windows\\StartUp";
        case CSIDL_PROGRAMS:
            return u"\\Windows\\Programs";
        case CSIDL_STARTMENU:
            return u"\\Windows\\Start Menu";
        case CSIDL_PROGRAM_FILES:
            return u"\\Program Files";
        default:
            return nullptr;
    }
}

bool emulated_device() {
    const std::string root = environment("TUNELATHE_ROOT");
    return !root.empty() && fs::path(root).lexically_normal() != fs::path("/");
}

}  // namespace

std::u16string special_folder_path(int csidl) {
    const char16_t* device = device_folder(csidl);
    if (!device) return {};
    // Checked before user_folder, so an emulated device never reads the host's XDG settings and
    // never mounts anything.
    if (emulated_device()) return device;
    const auto host_folder = user_folder(csidl);
    std::u16string path = to_device_path(*host_folder);
    if (path.empty()) {  // outside the root: reach it through a mount
        mount(device, *host_folder);
        path = device;
    }
    return path;
}

}  // namespace host
