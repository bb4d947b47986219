/*
 * Implements FileStream over host::File, expanding path macros at open and mapping each open mode
 * to an access and disposition. Every accessor returns 0 or false when no file is open, and 64-bit
 * host positions and sizes are clamped to 32 bits. read_text reads the rest of a stream, up to a
 * limit, as UTF-16LE when it starts with FF FE, and otherwise as ANSI text with a leading U+FEFF
 * removed.
 */
#include "platform/services/file_stream.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "host/core/text.h"
#include "platform/services/path_macros.h"

namespace platform {

using host::File;

FileStream::FileStream() = default;

FileStream::FileStream(const std::u16string& path, int mode) {
    open(path, mode);
}

FileStream::~FileStream() = default;

bool FileStream::open(const std::u16string& path, int mode) {
    const std::u16string expanded = expand_path_macros(path);
    switch (mode) {
        case mode_read:
            return file_.open(expanded, File::Access::read, File::Disposition::open_existing);
        case mode_create:
            return file_.open(expanded, File::Access::write, File::Disposition::create_always);
        case mode_append:
            // Append opens or creates the file and then seeks to its end; if the seek fails, the
            // file is closed, so no stream is left open at its start.
            if (!file_.open(expanded, File::Access::write, File::Disposition::open_always))
                return false;
            if (file_.seek(0, File::Origin::end) < 0) {
                file_.close();
                return false;
            }
            return true;
        default:
            // Any mode value other than the first three opens for reading and writing.
            return file_.open(expanded, File::Access::read_write, File::Disposition::open_always);
    }
}

void FileStream::close() {
    file_.close();
}

bool FileStream::flush() {
    return file_.is_open() && file_.flush();
}

bool FileStream::is_open() const {
    return file_.is_open();
}

uint32_t FileStream::read(void* buffer, uint32_t n) {
    if (n == 0 || !file_.is_open()) return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    uint32_t done = 0;
    // Loops because the host read may return fewer bytes than asked. It stops early at end of
    // file, but any read error throws away what was read and returns 0.
    while (done < n) {
        const int64_t got = file_.read(bytes + done, n - done);
        if (got < 0) return 0;
        if (got == 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

uint32_t FileStream::skip(uint32_t n) {
    if (n == 0 || !file_.is_open()) return 0;
    const int64_t from = file_.position();
    const int64_t end = file_.size();
    if (from < 0 || end < 0) return 0;
    // The target is clamped to the end and never moves backward: 10 bytes from 95 in a 100-byte
    // file moves to 100 and returns 5, and a position already past the end stays put and returns
    // 0.
    const int64_t to = std::max(from, std::min(end, from + static_cast<int64_t>(n)));
    if (file_.seek(to, File::Origin::begin) < 0) return 0;
    return static_cast<uint32_t>(to - from);
}

uint32_t FileStream::write(const void* buffer, uint32_t n) {
    if (n == 0 || !file_.is_open()) return 0;
    return static_cast<uint32_t>(file_.write(buffer, n));
}

uint32_t FileStream::size() {
    if (!file_.is_open()) return 0;
    const int64_t s = file_.size();
    if (s < 0) return 0;
    // A 5 GiB file reports 0xFFFFFFFF rather than a wrapped value.
    return static_cast<uint32_t>(std::min<int64_t>(s, std::numeric_limits<uint32_t>::max()));
}

bool FileStream::seek_to(uint32_t offset) {
    return file_.is_open() && file_.seek(offset, File::Origin::begin) >= 0;
}

uint32_t FileStream::position() {
    if (!file_.is_open()) return 0;
    const int64_t p = file_.position();
    return p < 0
               ? 0
               : static_cast<uint32_t>(std::min<int64_t>(p, std::numeric_limits<uint32_t>::max()));
}

namespace {

std::u16string eight_bit(const std::vector<unsigned char>& bytes) {
    std::u16string text = host::ansi_to_wide(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // An editor's UTF-8 byte-order mark is not part of the text.
    if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
    return text;
}

}  // namespace

std::u16string read_text(InputStream& stream, uint32_t max_bytes) {
    const uint32_t size = stream.size(), at = stream.position();
    // Only the bytes between the position and the end count: at position 40 of 100 bytes with a
    // limit of 1000, n is 60.
    const uint32_t n = std::min(max_bytes, size > at ? size - at : 0u);
    std::vector<unsigned char> bytes(n);
    // An odd or very small count cannot be UTF-16 text, so it is read whole as 8-bit text; a short
    // read gives an empty text.
    if (n % 2 != 0 || n < 2) {
        if (stream.read(bytes.data(), n) != n) bytes.resize(0);
        return eight_bit(bytes);
    }
    // The first two bytes are read alone to look for the FF FE mark.
    if (stream.read(bytes.data(), 2) != 2) return {};
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        if (stream.read(bytes.data() + 2, n - 2) != n - 2) return {};
        // Code units are built little-endian from the byte pairs after the mark: bytes 41 00 give
        // u'A'. n is even here, so no byte is left over.
        std::u16string text((n - 2) / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(bytes[2 + 2 * i] | bytes[3 + 2 * i] << 8);
        return text;
    }
    // Without the mark, the two bytes already read stay at the front of the buffer and are decoded
    // with the rest.
    if (stream.read(bytes.data() + 2, n - 2) != n - 2) return {};
    return eight_bit(bytes);
}

}  // namespace platform
