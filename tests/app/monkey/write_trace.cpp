/*
 * Builds an strace command line that records the successful file-changing system calls of a
 * program and all its children. It also reads such a trace back into a list of changed paths that
 * fall outside an allowed folder. writes_outside() filters each line through writes(), resolves
 * every quoted path against the descriptor folder printed before it or against the working folder,
 * and checks the result with inside().
 */
#include "app/monkey/write_trace.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace monkey {

namespace fs = std::filesystem;

namespace {

// System calls that change the file system; open and openat only when their
// flags ask for writing.
const char* const kChanging[] = {
    "creat", "mkdir",    "mkdirat", "rename",    "renameat",  "renameat2", "unlink", "unlinkat",
    "rmdir", "link",     "linkat",  "symlink",   "symlinkat", "truncate",  "chmod",  "fchmodat",
    "chown", "fchownat", "lchown",  "utimensat", "mknod",     "mknodat",   "bind"};

// Every call other than open and openat is traced only because it changes something, so it counts
// unconditionally. An open counts when any writing or creating flag appears in its arguments.
bool writes(const std::string& call, const std::string& args) {
    if (call != "open" && call != "openat") return true;
    for (const char* flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"})
        if (args.find(flag) != std::string::npos) return true;
    return false;
}

// strace's quoted string starting at `at` (a '"'), with its escapes undone
// for the characters a path may hold.
std::string unquote(const std::string& s, size_t& at) {
    std::string out;
    for (++at; at < s.size() && s[at] != '"'; ++at) {
        if (s[at] == '\\' && at + 1 < s.size()) {
            const char c = s[++at];
            // An octal escape takes up to three digits, so "\101" gives 'A'. The step back leaves
            // `at` on the last digit, ready for the loop's own increment.
            if (c >= '0' && c <= '7') {
                int v = 0;
                for (int i = 0; i < 3 && at < s.size() && s[at] >= '0' && s[at] <= '7'; ++i)
                    v = v * 8 + (s[at++] - '0');
                --at;
                out += char(v);
            } else if (c == 'x' && at + 2 < s.size()) {
                out += char(std::strtol(s.substr(at + 1, 2).c_str(), nullptr, 16));
                at += 2;
            } else {
                // Any other escaped character, such as a quote or a backslash, stands for itself.
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
        } else {
            out += s[at];
        }
    }
    return out;
}

bool inside(const fs::path& path, const fs::path& folder) {
    const fs::path p = path.lexically_normal(), f = folder.lexically_normal();
    auto pi = p.begin();
    // Every non-empty element of the folder must match the path's element at the same place, so
    // "/dev/nullx" is not inside "/dev/null" while "/dev/null/x" is.
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // a trailing separator
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> write_trace_command(const fs::path& trace_file) {
    std::string found;
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        const std::string candidate = std::string(dir) + "/strace";
        if (access(candidate.c_str(), X_OK) == 0) found = candidate;
    }
    if (found.empty()) return {};
    std::string calls = "open,openat";
    for (const char* call : kChanging) calls += std::string(",") + call;
    // -y prints each descriptor with its path in angle brackets, which writes_outside() uses as
    // the base of a relative name; -s 4096 keeps long paths from being cut short.
    return {found,
            "-f",
            "-qq",
            "-y",
            "--seccomp-bpf",
            "-e",
            "status=successful",
            "-e",
            "trace=" + calls,
            "-s",
            "4096",
            "-o",
            trace_file.string()};
}

std::vector<std::string> writes_outside(const std::string& trace, const fs::path& folder,
                                        const fs::path& allowed) {
    std::vector<std::string> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // "PID call(args) = result", the PID padded with spaces.
        const size_t open = line.find('(');
        const size_t space = line.find(' ');
        // A line with no parenthesis, no space, or its first space after the parenthesis is not
        // read as a call and is skipped.
        if (open == std::string::npos || space == std::string::npos || space > open) continue;
        const size_t call_at = line.find_first_not_of(' ', space);
        const std::string call = line.substr(call_at, open - call_at);
        const std::string args = line.substr(open + 1);
        if (!writes(call, args)) continue;
        // Each path argument, after the folder its descriptor names, if any:
        // 'AT_FDCWD, "name"' or '3</some/folder>, "name"'.
        fs::path base = folder;
        for (size_t at = 0; at < args.size(); ++at) {
            if (args[at] == '<') {
                const size_t end = args.find('>', at);
                if (end == std::string::npos) break;
                // A descriptor's folder, printed as 3</some/folder>, becomes the base of the next
                // quoted name.
                base = args.substr(at + 1, end - at - 1);
                at = end;
            } else if (args.compare(at, 8, "AT_FDCWD") == 0) {
                base = folder;
            } else if (args[at] == '"') {
                const fs::path name = unquote(args, at);
                const fs::path path = name.is_absolute() ? name : base / name;
                if (!inside(path, allowed) && !inside(path, "/dev/null") &&
                    !inside(path, "/dev/shm") && !inside(path, "/proc"))
                    out.push_back(call + " " + path.lexically_normal().string());
                // After each name, the base falls back to the working folder, so the second path
                // of a rename or a link uses its own descriptor.
                base = folder;
            }
        }
    }
    return out;
}

}  // namespace monkey
