/*
 * Provides path string helpers that treat both slash kinds as separators, and file operations that
 * expand path macros first. file_info reads one directory entry through the host find API, and
 * exists is built on it. create_folders builds a tree from the root down, and walk visits a
 * folder's files and then its subfolders, optionally recursing, through a FolderVisitor that can
 * stop it.
 */
#include "platform/services/file_system.h"

#include "host/core/last_error.h"
#include "host/core/text.h"
#include "host/fs/file_attributes.h"
#include "host/fs/find_file.h"
#include "host/fs/shell_open.h"
#include "platform/services/log.h"
#include "platform/services/path_macros.h"

namespace platform {

namespace {

bool is_separator(char16_t c) {
    return c == u'\\' || c == u'/';
}

size_t last_separator(std::u16string_view path) {
    return path.find_last_of(u"\\/");
}

// Recurses to the top first, so each ancestor is created before its child: a\b\c creates a, then
// a\b, then a\b\c. Each result is only logged, never checked.
void create_folder_tree(const std::u16string& path) {
    if (path.empty()) return;
    create_folder_tree(parent(path));
    const std::u16string folder = strip_separator(path);
    const bool result = host::create_folder(folder);
    get_log() << "CreateDirectoryW {" << folder << "} result=" << result << "\n";
}

// False when the visitor ended the walk.
bool walk_folder(FolderVisitor& visitor, const std::u16string& folder,
                 const std::u16string& file_pattern, const std::u16string& folder_pattern,
                 bool recursive) {
    host::FileFind find;
    host::FindData found;
    // First pass: entries matching file_pattern, skipping folders.
    for (bool more = find.first(join(folder, file_pattern), found); more; more = find.next(found)) {
        if (found.status.attributes & host::FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!visitor.on_file(join(folder, found.name))) return false;
    }
    find.close();
    // Second pass lists folders with their own pattern, so subfolders are found even when their
    // names do not match the file pattern.
    for (bool more = find.first(join(folder, folder_pattern), found); more;
         more = find.next(found)) {
        if (!(found.status.attributes & host::FILE_ATTRIBUTE_DIRECTORY)) continue;
        // Skipping . and .. keeps the recursion from climbing back up or looping on the same
        // folder.
        if (found.name == u"." || found.name == u"..") continue;
        const std::u16string sub = join(folder, found.name);
        if (!visitor.on_folder(sub)) return false;
        // A stop at any depth unwinds through every level above it.
        if (recursive && !walk_folder(visitor, sub, file_pattern, folder_pattern, recursive))
            return false;
    }
    return true;
}

}  // namespace

std::u16string strip_separator(std::u16string_view path) {
    if (!path.empty() && is_separator(path.back())) path.remove_suffix(1);
    return std::u16string(path);
}

// The trailing separator is kept: c:\x\y.wav gives c:\x\, and a bare name gives an empty string.
std::u16string folder_part(std::u16string_view path) {
    const size_t cut = last_separator(path);
    return cut == std::u16string_view::npos ? std::u16string()
                                            : std::u16string(path.substr(0, cut + 1));
}

std::u16string file_name_part(std::u16string_view path) {
    const size_t cut = last_separator(path);
    return std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

std::u16string parent(std::u16string_view path) {
    return folder_part(strip_separator(path));
}

// Always joins with a backslash, whatever separator the folder used; an empty folder returns the
// name unchanged.
std::u16string join(std::u16string_view folder, std::u16string_view name) {
    if (folder.empty()) return std::u16string(name);
    return strip_separator(folder) + u"\\" + std::u16string(name);
}

// A dot before the last separator belongs to a folder name: a.b\c has no extension, so -1 is
// returned.
int extension_position(std::u16string_view path) {
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos) return -1;
    const size_t cut = last_separator(path);
    if (cut != std::u16string_view::npos && cut > dot) return -1;
    return static_cast<int>(dot);
}

std::u16string extension(std::u16string_view path) {
    const int dot = extension_position(path);
    // The dot itself is left out: x.wav gives wav.
    return dot < 0 ? std::u16string() : std::u16string(path.substr(static_cast<size_t>(dot) + 1));
}

std::u16string without_extension(std::u16string_view path) {
    const int dot = extension_position(path);
    return std::u16string(dot < 0 ? path : path.substr(0, static_cast<size_t>(dot)));
}

std::u16string base_name(std::u16string_view path) {
    return without_extension(file_name_part(path));
}

// Builds the comparison key: macros expanded, one trailing separator removed, then lower-cased.
// Separators are not unified, so a/b and a\b still differ.
std::u16string normalized(std::u16string_view path) {
    return host::to_lower(strip_separator(expand_path_macros(path)));
}

bool path_equal(std::u16string_view a, std::u16string_view b) {
    return normalized(a) == normalized(b);
}

FileInfo file_info(const std::u16string& path) {
    FileInfo info;
    info.path = path;
    host::FileFind find;
    host::FindData found;
    if (find.first(expand_path_macros(path), found)) {
        info.attributes = found.status.attributes;
        info.size = static_cast<uint32_t>(found.status.size);
        info.creation_time = found.status.creation_time;
        info.last_write_time = found.status.last_write_time;
        // The last error is cleared on success so last_error reads 0; after a failed find, it
        // keeps what the find left.
        host::set_last_error(0);
    }
    info.last_error = host::get_last_error();
    return info;
}

bool exists(const std::u16string& path) {
    // Existence is judged by the attributes alone, and the all-ones value counts as missing.
    return file_info(path).attributes != 0xFFFFFFFFu;
}

bool delete_file(const std::u16string& path) {
    return host::delete_file(expand_path_macros(path));
}

void create_folders(const std::u16string& path) {
    create_folder_tree(expand_path_macros(path));
}

double free_space(const std::u16string& path) {
    uint64_t bytes = 0;
    std::u16string folder = folder_part(expand_path_macros(path));
    // A path with no folder part queries the root folder instead; a failed query gives 0.
    if (folder.empty()) folder = u"\\";
    return host::free_space(folder, bytes) ? static_cast<double>(bytes) : 0.0;
}

bool walk(FolderVisitor& visitor, const std::u16string& folder, const std::u16string& file_pattern,
          const std::u16string& folder_pattern, bool recursive) {
    // The visitor's stop is dropped, so walk returns true in every case.
    walk_folder(visitor, folder, file_pattern, folder_pattern, recursive);
    return true;
}

bool execute_file(const std::u16string& path, const std::u16string& parameters) {
    const std::u16string expanded = expand_path_macros(path);
    get_log() << "execute_file(" << expanded << "} {" << parameters << ")\n";
    return host::shell_open(expanded, parameters);
}

}  // namespace platform
