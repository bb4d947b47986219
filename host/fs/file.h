#pragma once
// A file of the device, opened by device path (see device_path.h). One RAII
// handle over a POSIX descriptor; failures set the thread's last error
// (host/core/last_error.h) and report through the return value.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

class File {
public:
    enum class Access { read, write, read_write };
    enum class Disposition {
        open_existing,  // fails when the file is missing
        create_always,  // creates, or empties an existing file
        open_always,    // opens, or creates a missing file
        create_new,     // fails when the file exists
    };
    enum class Origin { begin, current, end };

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool open(std::u16string_view device_path, Access access, Disposition disposition);
    void close();
    bool is_open() const { return fd_ >= 0; }

    // Bytes read, 0 at the end of the file, -1 on error.
    int64_t read(void* buffer, size_t n);
    // Bytes written. Fewer than n means the rest could not be written (a full
    // disk, for instance); the last error says why.
    size_t write(const void* buffer, size_t n);
    // The new position, or -1.
    int64_t seek(int64_t offset, Origin origin);
    int64_t position() { return seek(0, Origin::current); }
    // The size in bytes, or -1.
    int64_t size() const;
    // Commits written data to storage; false when the storage reports an error.
    bool flush();

private:
    int fd_ = -1;
};

}  // namespace host
