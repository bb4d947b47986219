/*
 * Resolves the device's folders from environment variables on every call. An empty variable counts
 * as unset, and a fixed fallback applies when none is set.
 */
#include "host/core/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace host {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path home_folder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    // With HOME empty, the password database entry of the real user id supplies the home folder.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::filesystem::path device_root() {
    std::string root = environment("TUNELATHE_ROOT");
    return root.empty() ? std::filesystem::path("/") : std::filesystem::path(root);
}

std::filesystem::path temp_folder() {
    for (const char* name : {"TUNELATHE_TEMP", "TMPDIR"}) {
        std::string value = environment(name);
        if (!value.empty()) return value;
    }
    return "/tmp";
}

std::filesystem::path config_home() {
    std::string value = environment("TUNELATHE_CONFIG_HOME");
    if (!value.empty()) return value;
    value = environment("XDG_CONFIG_HOME");
    if (!value.empty()) return std::filesystem::path(value) / "tunelathe";
    return home_folder() / ".config" / "tunelathe";
}

std::filesystem::path runtime_folder() {
    std::string value = environment("TUNELATHE_TEMP");
    if (!value.empty()) return value;
    value = environment("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR is used only when the process can write there. Otherwise this falls back to
    // temp_folder, which checks TUNELATHE_TEMP again before TMPDIR.
    if (!value.empty() && access(value.c_str(), W_OK) == 0) return value;
    return temp_folder();
}

}  // namespace host
