#include "audio/mp3/file_reader_mp3.h"

#include <algorithm>
#include <cstring>

#include "host/core/last_error.h"
#include "platform/log.h"

using Guard = std::lock_guard<std::recursive_mutex>;

FileReaderMP3::FileReaderMP3(const std::u16string& path) {
    file_.open(path, 0);
    if (!file_.is_open()) return;
    valid_ = true;
    file_size_ = file_.size();
    if (file_size_ == 0) return;  // an empty stream: accepted, and at its end at once
    audio_start_ = skip_id3v2();
    seek_locked(audio_start_);
    find_stream();
    if (!valid_) return;
    measure_bitrate();
    seek_locked(0);
    valid_ = true;
}

FileReaderMP3::~FileReaderMP3() = default;

// ID3v2 tags ("ID3", version, flags, a 28-bit size in four 7-bit bytes, and a
// 10-byte footer when flagged), possibly several in a row.
uint32_t FileReaderMP3::skip_id3v2() {
    uint32_t at = 0;
    uint8_t h[10];
    while (file_size_ - at >= sizeof(h) && file_.seek_to(at) && file_.read(h, sizeof(h)) == sizeof(h)) {
        if (h[0] != 'I' || h[1] != 'D' || h[2] != '3' || h[3] == 0xFF || h[4] == 0xFF ||
            ((h[6] | h[7] | h[8] | h[9]) & 0x80))
            break;
        const uint64_t size = (uint64_t{h[6]} << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
        const uint64_t next = at + 10 + size + ((h[5] & 0x10) ? 10 : 0);
        if (next > file_size_) break;  // a tag larger than the file is no tag
        at = static_cast<uint32_t>(next);
    }
    return at;
}

// The first of two consecutive frames that agree identifies the stream. After
// a candidate whose follower does not agree, the search goes on one byte
// behind it, so a false sync cannot swallow the real first frame.
void FileReaderMP3::find_stream() {
    while (valid_) {
        if (at_end_locked()) {
            valid_ = false;
            return;
        }
        read_more();
        if (!find_header(stream_)) continue;
        const int64_t candidate = position_locked();
        scan_ += stream_.frame_length;
        read_more();
        FrameHeaderMP3 next;
        if (scan_ + 4 <= buffered_ && next.parse(buffer_ + scan_) && next.same_stream(stream_)) {
            audio_start_ = static_cast<uint32_t>(candidate);
            return;
        }
        seek_locked(candidate + 1);
    }
}

void FileReaderMP3::measure_bitrate() {
    const int64_t k = std::min<int64_t>(file_size_ / 100000, 20);
    int64_t sum = stream_.bitrate;
    int64_t count = 1;
    for (int64_t i = 1; i < k; ++i) {
        seek_locked(int64_t{file_size_} * i / k);
        if (next_frame() && valid_) {
            FrameHeaderMP3 h;
            h.parse(buffer_ + scan_);
            sum += h.bitrate;
            ++count;
        }
    }
    bitrate_kbps_ = static_cast<int32_t>((sum + count / 2) / count);
}

bool FileReaderMP3::read_more() {
    if (scan_ <= buffered_ - kFrameBlockSize || file_pos_ >= file_size_) return true;
    if (scan_ > buffered_) {
        // A frame length skipped past the buffered bytes: skip them in the file.
        seek_locked(position_locked());
        if (file_pos_ >= file_size_) return false;
    }
    const int32_t unread = buffered_ - scan_;
    if (unread > 0) std::memmove(buffer_, buffer_ + scan_, unread);
    const uint32_t ask = std::min<uint32_t>(file_size_ - file_pos_, kBufferSize - unread);
    const uint32_t got = file_.read(buffer_ + unread, ask);
    if (valid_ && got < ask) {
        get_log() << "FileReaderMP3::read_more error=" << host::get_last_error() << "\n";
        valid_ = false;
    }
    file_pos_ += got;
    buffered_ = unread + static_cast<int32_t>(got);
    scan_ = 0;
    return got > 0;
}

bool FileReaderMP3::find_header(FrameHeaderMP3& header) {
    for (; scan_ + 4 <= buffered_; ++scan_) {
        if (header.parse(buffer_ + scan_)) return true;
    }
    return false;
}

bool FileReaderMP3::next_frame() {
    if (position_locked() < audio_start_) seek_locked(audio_start_);
    FrameHeaderMP3 h;
    while (valid_) {
        if (at_end_locked()) return false;
        read_more();
        if (!find_header(h)) continue;
        if (h.same_stream(stream_)) {
            read_more();
            return true;
        }
        ++scan_;
    }
    return false;
}

bool FileReaderMP3::at_end_locked() const {
    return !valid_ || position_locked() >= int64_t{file_size_} - 4;
}

int64_t FileReaderMP3::position_locked() const {
    return int64_t{file_pos_} - buffered_ + scan_;
}

void FileReaderMP3::seek_locked(int64_t units) {
    file_pos_ = static_cast<uint32_t>(std::clamp<int64_t>(units, 0, file_size_));
    file_.seek_to(file_pos_);
    buffered_ = scan_ = 0;
}

bool FileReaderMP3::is_open() const {
    Guard g(lock_);
    return valid_;
}

bool FileReaderMP3::at_end() const {
    Guard g(lock_);
    return at_end_locked();
}

int32_t FileReaderMP3::channels() const {
    Guard g(lock_);
    return stream_.channels;
}

int32_t FileReaderMP3::sample_rate() const {
    Guard g(lock_);
    return stream_.sample_rate;
}

int32_t FileReaderMP3::bitrate() const {
    Guard g(lock_);
    return bitrate_kbps_ * 1000;
}

int64_t FileReaderMP3::units_from_seconds(double seconds) const {
    Guard g(lock_);
    return static_cast<int64_t>(bitrate_kbps_ * seconds * 125);
}

double FileReaderMP3::seconds_from_units(int64_t units) const {
    Guard g(lock_);
    if (bitrate_kbps_ == 0) return 0;
    return static_cast<double>(units) * 8 / bitrate_kbps_ * 0.001;
}

int64_t FileReaderMP3::length() const {
    Guard g(lock_);
    return file_size_;
}

int64_t FileReaderMP3::position() const {
    Guard g(lock_);
    return position_locked();
}

void FileReaderMP3::seek(int64_t units) {
    Guard g(lock_);
    seek_locked(units);
}

FrameHeaderMP3 FileReaderMP3::stream() const {
    Guard g(lock_);
    return stream_;
}

Block FileReaderMP3::pull(int32_t) {
    Guard g(lock_);
    if (!valid_ || !next_frame()) return Block{};
    // Near the end of the file fewer than 2000 bytes may be left in the buffer.
    const int32_t n = std::min(kFrameBlockSize, buffered_ - scan_);
    FrameHeaderMP3 h;
    h.parse(buffer_ + scan_);
    Block block;
    block.data = Buffer(buffer_ + scan_, static_cast<size_t>(n));
    block.channels = h.frame_length;
    scan_ = std::min(scan_ + h.frame_length, buffered_);
    return block;
}

bool FileReaderMP3::pump(int64_t units) {
    const int64_t start = position();
    while (position() - start < units) {
        Block block = pull(1);
        if (block.empty()) return false;
        send(*this, block);
    }
    return true;
}

bool FileReaderMP3::pump_seconds(double seconds) {
    const double start = position_seconds();
    while (position_seconds() - start < seconds) {
        Block block = pull(1);
        if (block.empty()) return false;
        send(*this, block);
    }
    return true;
}
