/*
 * Resolves a program name to a path: a name with a slash is only checked, and any other name is
 * tried in each PATH folder in order.
 */
#include "host/process/find_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include "host/core/environment.h"

namespace host {
namespace {

bool executable_file(const std::string& path) {
    struct stat st {};
    // The path must be a regular file that this process may execute; a directory with execute
    // permission fails S_ISREG.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string find_program(std::string_view name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string_view::npos) {
        std::string path(name);
        return executable_file(path) ? path : std::string();
    }
    std::string search = environment("PATH");
    if (search.empty()) search = "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets the text after the last colon be tried: "/a:/b" tries /a, then /b, and then
    // start becomes 6 and the loop ends.
    while (start <= search.size()) {
        std::size_t end = search.find(':', start);
        if (end == std::string::npos) end = search.size();
        // An empty entry is the current folder, which we never search.
        if (end > start) {
            std::string candidate = search.substr(start, end - start);
            candidate += '/';
            candidate += name;
            if (executable_file(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace host
