/*
 * Reads uncompressed PCM from a WAV file, counting in bytes of the data chunk, on top of
 * WavReader. WavPcmFormat accepts tag 1, or the extensible tag with the PCM sub-format. The reader
 * keeps the file size and its own file offset, so position, length and seek are computed from
 * data_start without asking the file. Each pull reads whole frames up to the end of the data and
 * marks the reader invalid on a short read.
 */
#include "audio/wav/wav_pcm_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/services/file_stream.h"

namespace audio {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;

// The sub-format GUID of PCM, KSDATAFORMAT_SUBTYPE_PCM, as stored.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// PCM: format tag 1 with no extension fields, or the extensible format
// (0xFFFE), whose sub-format GUID decides: cbSize (at least 22), valid bits,
// channel mask, then the GUID. The container depth stays the file's bits per
// sample, so depths other than 8 and 16 are recognised as PCM and refused by
// their depth, not taken for another format.
struct WavPcmFormat : WavFormat {
    bool read_extension(platform::InputStream& file, uint32_t& bytes_read) override {
        if (format_tag == kTagPcm) return true;
        if (format_tag != kTagExtensible) {
            unsupported = true;  // a WAV of another codec
            return false;
        }
        // The 16 basic bytes plus the 24 read below need a fmt chunk of at least 40 bytes.
        if (fmt_size < 40) return false;
        uint16_t extension_size, valid_bits;
        uint32_t channel_mask;
        uint8_t sub_format[16];
        if (!read_u16(file, extension_size) || extension_size < 22 || !read_u16(file, valid_bits) ||
            !read_u32(file, channel_mask) ||
            file.read(sub_format, sizeof sub_format) != sizeof sub_format) {
            return false;
        }
        // cbSize 2, valid bits 2, channel mask 4 and the 16-byte sub-format make 24.
        bytes_read += 24;
        unsupported = std::memcmp(sub_format, kPcmSubFormat, sizeof sub_format) != 0;
        return !unsupported;
    }
};

}  // namespace

WavPcmReader::WavPcmReader(const std::u16string& path)
    : WavReader(path, std::make_unique<WavPcmFormat>()) {
    file_size_ = file_.size();
    // A successful parse leaves the file at data_start, so reading begins at data offset 0.
    offset_ = file_.position();
}

int64_t WavPcmReader::length() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // For a file of 1000 bytes with data_start 44 and a size field of 2000, this gives min(2000,
    // 956) = 956.
    const int64_t present = std::max<int64_t>(file_size_ - format_->data_start, 0);
    if (format_->data_size >= 1) return std::min<int64_t>(format_->data_size, present);
    return present;
}

int64_t WavPcmReader::position() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!file_.is_open()) return 0;
    return offset_ - format_->data_start;
}

void WavPcmReader::seek(int64_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!file_.is_open()) return;
    // With block_align 4, a request for 10 bytes becomes 8, so later reads stay on frame
    // boundaries.
    if (format_->block_align != 0) bytes -= bytes % format_->block_align;
    bytes = std::clamp<int64_t>(bytes, 0, file_size_);
    const int64_t offset = std::min<int64_t>(format_->data_start + bytes, UINT32_MAX);
    // When the seek fails, the offset is taken back from the file, so position() still matches
    // where the next read starts.
    offset_ = file_.seek_to(static_cast<uint32_t>(offset)) ? offset : int64_t{file_.position()};
}

int64_t WavPcmReader::units_from_seconds(double seconds) const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // For 0.5 s at 44100 Hz with block_align 4, this gives 22050 frames, which is 88200 bytes.
    const double frames = std::trunc(format_->sample_rate * seconds);
    if (!(std::fabs(frames) < 1e15)) return 0;  // NaN or absurd
    return static_cast<int64_t>(frames) * format_->block_align;
}

double WavPcmReader::seconds_from_units(int64_t bytes) const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (format_->block_align == 0 || format_->sample_rate == 0) return 0;
    return static_cast<double>(bytes) / format_->block_align / format_->sample_rate;
}

int32_t WavPcmReader::pull_count(int64_t remaining_bytes) const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (format_->block_align == 0) return -1;
    return static_cast<int32_t>(std::min<int64_t>(remaining_bytes / format_->block_align, 5000));
}

Block WavPcmReader::pull(int32_t n) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!valid_) return Block{};
    const int64_t size =
        std::min<int64_t>(int64_t{std::max(n, 0)} * format_->block_align, length() - position());
    if (size <= 0) return Block{};
    Buffer bytes(static_cast<size_t>(size));
    const uint32_t got = file_.read(bytes.writable_data(), static_cast<uint32_t>(size));
    // The offset follows every byte read, even on a short read, before the reader is marked
    // invalid.
    offset_ += got;
    if (got != size) {
        valid_ = false;
        return Block{};
    }
    return Block{std::move(bytes), format_->channels, format_->bits_per_sample,
                 static_cast<int32_t>(std::min<uint32_t>(format_->sample_rate, INT32_MAX))};
}

}  // namespace audio
