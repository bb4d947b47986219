/*
 * Opens a document or web address with the desktop's default handler. It starts xdg-open, found on
 * PATH, in a new session, and a detached thread reaps it.
 */
#include "host/fs/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "host/core/environment.h"
#include "host/core/last_error.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"

extern char** environ;

namespace host {
namespace {

bool is_web_address(std::u16string_view target) {
    size_t colon = target.find(u':');
    if (colon == std::u16string_view::npos || colon < 2) return false;
    for (size_t i = 0; i < colon; ++i) {
        char16_t c = target[i];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

std::string find_opener() {
    std::string path = environment("PATH");
    // An empty PATH falls back to a fixed list of usual folders.
    if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string candidate = path.substr(start, end - start) + "/xdg-open";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

bool shell_open(std::u16string_view target, std::u16string_view parameters) {
    std::string argument;
    if (is_web_address(target)) {
        std::u16string address(target);
        for (char16_t& c : address)
            if (c == u'\\') c = u'/';
        argument = utf16_to_utf8(address);
    } else {
        argument = to_host_path(target).string();
    }
    const std::string opener = find_opener();
    if (opener.empty()) {
        set_last_error(ENOENT);
        return false;
    }
    std::vector<std::string> args = {opener, argument};
    // The parameters go as one extra argument and are not split on spaces.
    if (!parameters.empty()) args.push_back(utf16_to_utf8(parameters));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // POSIX_SPAWN_SETSID starts the opener in its own session, apart from this program's terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        // posix_spawn returns its error number instead of setting errno.
        set_last_error(static_cast<uint32_t>(rc));
        return false;
    }
    // Nobody waits for the opener; a detached reaper keeps it from lingering as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace host
