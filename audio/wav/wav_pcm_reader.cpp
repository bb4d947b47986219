#include "audio/wav/wav_pcm_reader.h"

#include <algorithm>
#include <cmath>

namespace {

// Plain PCM: format tag 1 and no extension fields.
struct WavPcmFormat : WavFormat {
    bool read_extension(InputStream&, uint32_t&) override { return format_tag == 1; }
};

}  // namespace

WavPcmReader::WavPcmReader(const std::u16string& path)
    : WavReader(path, std::make_unique<WavPcmFormat>()) {
    file_size_ = file_.size();
    offset_ = file_.position();
}

int64_t WavPcmReader::length() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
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
    if (format_->block_align != 0) bytes -= bytes % format_->block_align;
    bytes = std::clamp<int64_t>(bytes, 0, file_size_);
    const int64_t offset = std::min<int64_t>(format_->data_start + bytes, UINT32_MAX);
    offset_ = file_.seek_to(static_cast<uint32_t>(offset)) ? offset : int64_t{file_.position()};
}

int64_t WavPcmReader::units_from_seconds(double seconds) const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const double frames = std::trunc(format_->sample_rate * seconds);
    if (!(std::fabs(frames) < 1e15)) return 0;  // NaN or absurd
    return static_cast<int64_t>(frames) * format_->block_align;
}

double WavPcmReader::seconds_from_units(int64_t bytes) const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (format_->block_align == 0 || format_->sample_rate == 0) return 0;
    return static_cast<double>(bytes) / format_->block_align / format_->sample_rate;
}

bool WavPcmReader::pump_seconds(double seconds) {
    return pump(units_from_seconds(seconds));
}

bool WavPcmReader::pump(int64_t bytes) {
    int64_t align;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (!valid_ || format_->block_align == 0) return false;
        align = format_->block_align;
    }
    int64_t remaining = bytes / align;
    while (remaining >= 1) {
        Block block = pull(static_cast<int32_t>(std::min<int64_t>(remaining, 5000)));
        if (block.empty()) return false;
        send(*this, block);
        remaining -= static_cast<int64_t>(block.length()) / align;
    }
    return true;
}

Block WavPcmReader::pull(int32_t n) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!valid_) return Block{};
    const int64_t size =
        std::min<int64_t>(int64_t{std::max(n, 0)} * format_->block_align, length() - position());
    if (size <= 0) return Block{};
    Buffer bytes(static_cast<size_t>(size));
    const uint32_t got = file_.read(bytes.writable_data(), static_cast<uint32_t>(size));
    offset_ += got;
    if (got != size) {
        valid_ = false;
        return Block{};
    }
    return Block{std::move(bytes), format_->channels, format_->bits_per_sample,
                 static_cast<int32_t>(std::min<uint32_t>(format_->sample_rate, INT32_MAX))};
}
