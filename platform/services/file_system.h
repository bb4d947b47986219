#pragma once
// Path texts and file-system helpers. Both "\" and "/" count as separators.
// Every function that touches the file system expands its path with
// expand_path_macros first; failures show only in the result (false, -1
// attributes, 0 bytes).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Path texts (no file-system access).
std::u16string strip_separator(std::u16string_view path);  // without one trailing separator
std::u16string folder_part(std::u16string_view path);      // up to and with the last separator
std::u16string file_name_part(std::u16string_view path);   // after the last separator
std::u16string parent(std::u16string_view path);           // parent of "\a\b\" is "\a\"
std::u16string join(std::u16string_view folder, std::u16string_view name);
int extension_position(std::u16string_view path);  // the last "." after the last separator, or -1
std::u16string extension(std::u16string_view path);
std::u16string without_extension(std::u16string_view path);
std::u16string base_name(std::u16string_view path);
std::u16string normalized(std::u16string_view path);  // expanded, stripped, lower case
bool path_equal(std::u16string_view a, std::u16string_view b);

// Calendar times are nanoseconds since 1970-01-01 UTC.
struct FileInfo {
    std::u16string path;                // as the query was made
    uint32_t attributes = 0xFFFFFFFFu;  // 0xFFFFFFFF (-1) when nothing was found
    uint32_t size = 0;                  // low 32 bits
    int64_t creation_time = 0;
    int64_t last_write_time = 0;
    uint32_t last_error = 0;
};

// The first match of a search for the path (which may hold "*" and "?").
FileInfo file_info(const std::u16string& path);
bool exists(const std::u16string& path);
bool delete_file(const std::u16string& path);
// Creates the folder and every missing parent, logging one line per level.
void create_folders(const std::u16string& path);
// Bytes available to the caller on the volume of folder_part(path); 0 on failure.
double free_space(const std::u16string& path);

class FolderVisitor {
public:
    virtual ~FolderVisitor() = default;
    // A file was found; false ends the walk.
    virtual bool on_file(const std::u16string& path) = 0;
    // A sub-folder was found; false ends the walk.
    virtual bool on_folder(const std::u16string& path) = 0;
};

// Reports the files of the folder that match file_pattern, then its sub-folders
// that match folder_pattern ("." and ".." left out), descending into each when
// recursive. Always true; a visitor's false ends the whole walk.
bool walk(FolderVisitor& visitor, const std::u16string& folder, const std::u16string& file_pattern,
          const std::u16string& folder_pattern, bool recursive);

// Opens the file (or web address) with the desktop's opener; true when it started.
bool execute_file(const std::u16string& path, const std::u16string& parameters);

}  // namespace platform
