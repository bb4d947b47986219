/*
 * Gathers the encoder's byte blocks in a 4096-byte array and writes them through a FileStream,
 * with ok_ latching the first failed write so every later write is skipped. written_ tracks the
 * file's logical length. write_head() uses that length to overwrite the start and then seek back
 * to the end. The destructor writes what is buffered and deletes a new file that failed or stayed
 * empty.
 */
#include "audio/encoder/file_writer_mp3.h"

#include <algorithm>
#include <cstring>

#include "host/core/last_error.h"
#include "platform/services/file_system.h"
#include "platform/services/log.h"

namespace audio {

FileWriterMp3::FileWriterMp3(const std::u16string& path, bool append)
    : path_(path), append_(append) {
    if (file_.open(
            path, append ? platform::FileStream::mode_update : platform::FileStream::mode_create) &&
        append) {
        written_ = file_.size();
        // A failed seek to the end closes the file, which makes is_ok() false from then on.
        if (!file_.seek_to(static_cast<uint32_t>(written_))) file_.close();
    }
}

FileWriterMp3::~FileWriterMp3() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (!file_.is_open()) return;
    if (ok_ && buffered_) write_out(buffer_, buffered_, "FileWriterMp3::~FileWriterMp3");
    buffered_ = 0;
    // The size is read before closing, and a file opened for appending is never discarded.
    const bool discard = !append_ && (!ok_ || file_.size() == 0);
    file_.close();
    if (discard) platform::delete_file(path_);
}

bool FileWriterMp3::is_ok() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return ok_ && file_.is_open();
}

uint64_t FileWriterMp3::written() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return written_;
}

bool FileWriterMp3::finish() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (is_ok() && buffered_) {
        write_out(buffer_, buffered_, "FileWriterMp3::finish");
        buffered_ = 0;
    }
    return is_ok();
}

bool FileWriterMp3::write_head(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Only a new file with every byte already on disk qualifies, and the head may not reach past
    // the file's end.
    if (!is_ok() || append_ || buffered_ || bytes.size() > written_) return false;
    if (!file_.seek_to(0)) {
        ok_ = false;
        return false;
    }
    write_out(bytes.data(), static_cast<uint32_t>(bytes.size()), "FileWriterMp3::write_head");
    // Seeks back to the end, so any later write appends rather than overwriting.
    if (ok_ && !file_.seek_to(static_cast<uint32_t>(written_))) ok_ = false;
    return is_ok();
}

void FileWriterMp3::abandon() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    ok_ = false;
}

void FileWriterMp3::write_out(const uint8_t* bytes, uint32_t n, const char* where) {
    ok_ = file_.write(bytes, n) == n;
    if (!ok_) platform::get_log() << where << " error=" << host::get_last_error() << "\n";
}

void FileWriterMp3::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (!is_ok()) return;
    // The byte count travels in `channels`; never trust it beyond the bytes.
    const uint32_t n = static_cast<uint32_t>(
        std::min<size_t>(static_cast<size_t>(std::max(block.channels, 0)), block.length()));
    // Counted before any write, so it also includes bytes that a failed write lost.
    written_ += n;
    // e.g. with 4000 bytes buffered and 200 arriving, the 4000 go out first and the 200 are
    // buffered; 5000 arriving are written straight through after that flush.
    if (buffered_ + n > sizeof buffer_) {
        write_out(buffer_, buffered_, "FileWriterMp3::on_data1");
        if (!is_ok()) return;
        buffered_ = 0;
    }
    if (n > sizeof buffer_) {
        write_out(block.data.data(), n, "FileWriterMp3::on_data2");
    } else if (n) {
        std::memcpy(buffer_ + buffered_, block.data.data(), n);
        buffered_ += n;
    }
}

}  // namespace audio
