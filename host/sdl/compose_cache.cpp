/*
 * Decides whether Xlib gets a compose cache folder: never for root, a user-set XCOMPOSECACHE or an
 * existing ~/.compose-cache as found, otherwise the program's own folder under the XDG cache, made
 * and limited to its owner before XCOMPOSECACHE points at it.
 */
#include "host/sdl/compose_cache.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/core/environment.h"

namespace host::sdl {

bool use_compose_cache() {
    if (geteuid() == 0) return false;
    if (!environment("XCOMPOSECACHE").empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(home_folder() / ".compose-cache", ec)) return true;
    const std::string xdg = environment("XDG_CACHE_HOME");
    const std::filesystem::path folder =
        (xdg.empty() ? home_folder() / ".cache" : std::filesystem::path(xdg)) / "tunelathe" /
        "compose";
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) return false;
    // Xlib only trusts a cache folder of the user's own.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    // The overwrite flag 0 leaves any value set meanwhile.
    return setenv("XCOMPOSECACHE", folder.c_str(), 0) == 0;
}

}  // namespace host::sdl
