/*
 * Maps device paths to host paths and back through a mount table. User mounts live under a mutex,
 * and mounts() copies them with the fixed "\Temp" entry appended, so each lookup works on a
 * snapshot. to_host_path picks the mount with the longest matching device prefix, else the device
 * root, and resolves the remaining components case-insensitively on disk. to_device_path picks the
 * mount that leaves the fewest components.
 */
#include "host/fs/device_path.h"

#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <vector>

#include "host/core/environment.h"
#include "host/core/text.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Components = std::vector<std::u16string>;

// Splits on both separators, drops "." and empty parts, resolves "..".
Components split(std::u16string_view path) {
    // Example: u"\\Music\\.\\a\\..\\b/" gives {Music, b}; a ".." with nothing left to remove is
    // dropped, so the result never climbs above the root.
    Components parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos) end = path.size();
        std::u16string_view part = path.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

bool same_name(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && to_lower(a) == to_lower(b);
}

struct Mount {
    Components device;
    fs::path host;
};

std::mutex mounts_mutex;
std::vector<Mount> user_mounts;

// The mounts in force, "\Temp" last so a user mount of the same folder wins.
std::vector<Mount> mounts() {
    std::lock_guard lock(mounts_mutex);
    std::vector<Mount> all = user_mounts;
    all.push_back({{u"Temp"}, temp_folder()});
    return all;
}

bool starts_with(const Components& path, const Components& prefix) {
    if (prefix.size() > path.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!same_name(path[i], prefix[i])) return false;
    return true;
}

bool exists_no_follow(const fs::path& p) {
    struct stat st {};
    // lstat, so a symbolic link counts as present even when its target is missing.
    return lstat(p.c_str(), &st) == 0;
}

// The entry of folder whose name matches name without regard to case.
std::optional<fs::path> find_case_insensitive(const fs::path& folder, std::u16string_view name) {
    std::error_code ec;
    // A folder that cannot be read ends the search with no match. Among names that differ only in
    // case, the first one the directory returns wins.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (same_name(ansi_to_wide(entry), name)) return it->path();
    }
    return std::nullopt;
}

fs::path resolve(fs::path base, const Components& parts, size_t first) {
    bool searching = true;  // once a component is missing, nothing below it exists
    for (size_t i = first; i < parts.size(); ++i) {
        fs::path next = base / utf16_to_utf8(parts[i]);
        // The exact spelling is tried first; the folder is listed only when that spelling is
        // absent.
        if (searching && !exists_no_follow(next)) {
            if (auto found = find_case_insensitive(base, parts[i])) {
                next = *found;
            } else {
                searching = false;
            }
        }
        base = std::move(next);
    }
    return base;
}

std::optional<Components> relative_components(const fs::path& path, const fs::path& base) {
    // A path outside base starts with ".." and yields no components. A path equal to base yields
    // an empty list, which join_device turns into the mount's own folder.
    fs::path rel = path.lexically_relative(base.lexically_normal());
    if (rel.empty()) return std::nullopt;
    Components parts;
    for (const fs::path& part : rel) {
        const std::string s = part.string();
        if (s == "..") return std::nullopt;
        if (s != "." && !s.empty()) parts.push_back(ansi_to_wide(s));
    }
    return parts;
}

std::u16string join_device(const Components& prefix, const Components& rest) {
    std::u16string out;
    for (const auto* list : {&prefix, &rest})
        for (const auto& part : *list) out += u"\\" + part;
    // Example: {Temp} and {a, b} give u"\\Temp\\a\\b"; two empty lists give u"\\".
    return out.empty() ? u"\\" : out;
}

}  // namespace

fs::path to_host_path(std::u16string_view device_path) {
    const Components parts = split(device_path);
    const Mount* best = nullptr;
    const std::vector<Mount> all = mounts();
    // On a tie the earlier mount stays, so a user mount of "\Temp" beats the built-in one appended
    // last.
    for (const Mount& m : all)
        if (starts_with(parts, m.device) && (!best || m.device.size() > best->device.size()))
            best = &m;
    if (best) return resolve(best->host, parts, best->device.size());
    return resolve(device_root(), parts, 0);
}

std::u16string to_device_path(const fs::path& host_path) {
    std::error_code ec;
    const fs::path path = fs::absolute(host_path, ec).lexically_normal();
    if (ec) return {};
    const Mount* best = nullptr;
    std::optional<Components> best_rest;
    const std::vector<Mount> all = mounts();
    for (const Mount& m : all) {
        // Example: for /tmp/x/y, a mount of /tmp/x (rest {y}) beats one of /tmp (rest {x, y}).
        auto rest = relative_components(path, m.host);
        if (rest && (!best || rest->size() < best_rest->size())) best = &m, best_rest = rest;
    }
    if (best) return join_device(best->device, *best_rest);
    if (auto rest = relative_components(path, device_root())) return join_device({}, *rest);
    return {};
}

void mount(std::u16string_view device_folder, const fs::path& host_folder) {
    Components device = split(device_folder);
    std::lock_guard lock(mounts_mutex);
    // Components compare without regard to case, so u"\\temp" replaces a mount of u"\\Temp".
    std::erase_if(user_mounts, [&](const Mount& m) {
        return m.device.size() == device.size() && starts_with(m.device, device);
    });
    user_mounts.push_back({std::move(device), host_folder});
}

void unmount(std::u16string_view device_folder) {
    Components device = split(device_folder);
    std::lock_guard lock(mounts_mutex);
    std::erase_if(user_mounts, [&](const Mount& m) {
        return m.device.size() == device.size() && starts_with(m.device, device);
    });
}

}  // namespace host
