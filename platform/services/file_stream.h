#pragma once
// The one file stream every file of the program goes through (audio, skins,
// language and settings files, the log), with an input and an output side.
// Paths are expanded with expand_path_macros before opening. Nothing is
// reported: failures read as 0 bytes, false or an empty text.
#include <cstdint>
#include <string>

#include "host/fs/file.h"

namespace platform {

class InputStream {
public:
    // Bytes read; 0 when n is 0, without a file, at the end or on failure.
    virtual uint32_t read(void* buffer, uint32_t n) = 0;
    // Moves forward by n bytes (not past the end) and returns the distance moved.
    virtual uint32_t skip(uint32_t n) = 0;
    virtual bool is_open() const = 0;
    // Size in bytes (0 without a file or on failure; sizes past 4 GiB read as 0xFFFFFFFF).
    virtual uint32_t size() = 0;
    virtual bool seek_to(uint32_t offset) = 0;
    virtual uint32_t position() = 0;
    virtual ~InputStream() = default;
};

class OutputStream {
public:
    // Bytes written. Fewer than n means a write error (a full disk, for
    // instance): the caller must not treat the data as stored.
    virtual uint32_t write(const void* buffer, uint32_t n) = 0;
    virtual bool is_open() const = 0;
    virtual uint32_t size() = 0;
    virtual bool seek_to(uint32_t offset) = 0;
    virtual uint32_t position() = 0;
    virtual ~OutputStream() = default;
};

class FileStream : public InputStream, public OutputStream {
public:
    // Open modes.
    enum : int {
        mode_read = 0,    // read; a missing file fails
        mode_create = 1,  // write; an existing file is emptied, a missing one created
        mode_append = 2,  // write at the end; a missing file is created
        mode_update = 3,  // (any other value) read and write; a missing file is created
    };

    FileStream();
    FileStream(const std::u16string& path, int mode);
    ~FileStream() override;

    bool open(const std::u16string& path, int mode);
    void close();
    // Commits what was written to storage; false when that fails or there is no file.
    bool flush();

    uint32_t read(void* buffer, uint32_t n) override;
    uint32_t skip(uint32_t n) override;
    uint32_t write(const void* buffer, uint32_t n) override;
    bool is_open() const override;
    uint32_t size() override;
    bool seek_to(uint32_t offset) override;
    uint32_t position() override;

private:
    host::File file_;
};

// Reads up to max_bytes from the stream's position as text: UTF-16LE after the
// byte-order mark FF FE, otherwise 8-bit text in the ANSI code page.
std::u16string read_text(InputStream& stream, uint32_t max_bytes);

}  // namespace platform
