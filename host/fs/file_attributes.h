#pragma once
// What the device's file system reports about files and folders, and the small
// operations on them. Every path is a device path; failures set the last error.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace host {

enum FileAttribute : uint32_t {
    FILE_ATTRIBUTE_READONLY = 0x01,
    FILE_ATTRIBUTE_HIDDEN = 0x02,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,
    FILE_ATTRIBUTE_NORMAL = 0x80,
};
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// Calendar times are nanoseconds since 1970-01-01 UTC.
struct FileStatus {
    uint32_t attributes = INVALID_FILE_ATTRIBUTES;
    uint64_t size = 0;
    int64_t creation_time = 0;
    int64_t last_write_time = 0;
};

// The status of a host path: attributes from the mode (a name starting with "."
// is hidden, a file nobody may write is read-only, other files are archive).
FileStatus host_file_status(const std::filesystem::path& host_path);
FileStatus file_status(std::u16string_view device_path);
uint32_t file_attributes(std::u16string_view device_path);

// Deletes a file (not a folder).
bool delete_file(std::u16string_view device_path);
// Creates one folder; an existing one fails, as does a missing parent.
bool create_folder(std::u16string_view device_path);
bool remove_folder(std::u16string_view device_path);
// Moves or renames a file or folder; an existing target fails.
bool move_file(std::u16string_view from, std::u16string_view to);

// Bytes available to this user on the volume that holds the folder; false when
// the folder cannot be reached.
bool free_space(std::u16string_view device_folder, uint64_t& bytes_available);

}  // namespace host
