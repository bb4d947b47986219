/*
 * Reads compressed WAV data in whole blocks: the constructor counts the blocks the file truly
 * holds, the length caps that by the fact count in blocks, and pull reads whole blocks from
 * block_, advancing it and keeping the file at a block boundary. Every public call takes the
 * recursive lock_, so length_locked serves callers that already hold it; the subclass's describe()
 * labels each block handed out.
 */
#include "audio/wav/wav_block_reader.h"

#include <algorithm>

namespace audio {

using Guard = std::lock_guard<std::recursive_mutex>;

bool WavBlockFormat::read_fact(platform::InputStream& file) {
    uint32_t size = 0;
    if (!find_chunk(file, "fact", size) || size < 4 || !read_u32(file, fact_samples)) return false;
    // The rest of a longer fact chunk, so the data chunk is found behind it.
    const uint32_t rest = size - 4 + (size & 1);
    return rest == 0 || file.skip(rest) == rest;
}

WavBlockReader::WavBlockReader(const std::u16string& path, std::unique_ptr<WavBlockFormat> format,
                               int32_t pump_chunk)
    : WavReader(path, std::move(format)), pump_chunk_(pump_chunk) {
    if (!valid_) return;
    const WavFormat& f = *format_;
    const int64_t in_file = std::max<int64_t>(int64_t{file_.size()} - f.data_start, 0);
    // A data size of 0 or less means the rest of the file; e.g. a 10000-byte file with data at 44
    // and a claimed size of 20000 gives 9956 bytes.
    const int64_t bytes = f.data_size >= 1 ? std::min<int64_t>(f.data_size, in_file) : in_file;
    data_blocks_ = f.block_align ? bytes / f.block_align : 0;
}

const WavBlockFormat& WavBlockReader::block_format() const {
    return static_cast<const WavBlockFormat&>(*format_);
}

int64_t WavBlockReader::length_locked() const {
    const WavBlockFormat& f = block_format();
    if (f.samples_per_block == 0) return 0;
    // fact_samples in whole blocks, rounded down: e.g. 10000 samples at 500 per block give 20
    // blocks.
    return std::min<int64_t>(f.fact_samples / f.samples_per_block, data_blocks_);
}

int64_t WavBlockReader::length() const {
    Guard g(lock_);
    return length_locked();
}

int64_t WavBlockReader::position() const {
    Guard g(lock_);
    return block_;
}

void WavBlockReader::seek(int64_t blocks) {
    Guard g(lock_);
    const int64_t k = std::clamp<int64_t>(blocks, 0, length_locked());
    if (k == block_ || !valid_) return;
    block_ = k;
    file_.seek_to(static_cast<uint32_t>(format_->data_start + k * format_->block_align));
}

int64_t WavBlockReader::units_from_seconds(double seconds) const {
    Guard g(lock_);
    const uint16_t spb = block_format().samples_per_block;
    // Seconds to blocks, rounded toward zero: e.g. 8000 Hz, 2.0 s and 320 samples per block give
    // 50.
    return spb == 0 ? 0 : static_cast<int64_t>(format_->sample_rate * seconds / spb);
}

double WavBlockReader::seconds_from_units(int64_t blocks) const {
    Guard g(lock_);
    const uint32_t rate = format_->sample_rate;
    return rate == 0 ? 0 : static_cast<double>(blocks) * block_format().samples_per_block / rate;
}

int32_t WavBlockReader::pull_count(int64_t remaining_blocks) const {
    return static_cast<int32_t>(std::min<int64_t>(remaining_blocks, pump_chunk_));
}

int64_t WavBlockReader::units_of(const Block& block) const {
    return format_->block_align ? static_cast<int64_t>(block.length()) / format_->block_align : 0;
}

Block WavBlockReader::pull(int32_t n) {
    Guard g(lock_);
    if (!valid_) return Block{};
    const int64_t align = format_->block_align;
    // Never past the length, even when the data chunk holds more.
    const int64_t count = std::min<int64_t>(n, length_locked() - block_);
    if (count <= 0) return Block{};
    Buffer bytes(static_cast<size_t>(count * align));
    const uint32_t read = file_.read(bytes.writable_data(), static_cast<uint32_t>(bytes.length()));
    const int64_t got = read / align;
    block_ += got;
    // After a partial block the file goes back to the end of the last whole block, so the next
    // pull starts on a block.
    if (read % align) file_.seek_to(static_cast<uint32_t>(format_->data_start + block_ * align));
    if (got == 0) {
        // The file ended before its data chunk did: nothing more will come.
        valid_ = false;
        return Block{};
    }
    Block block;
    block.data = bytes.slice(0, static_cast<size_t>(got * align));
    describe(block);
    return block;
}

}  // namespace audio
