/*
 * Opens the WAV file, runs the given format's parse, and answers the format queries from the
 * parsed fields under the recursive lock.
 */
#include "audio/wav/wav_reader.h"

#include <algorithm>

namespace audio {

WavReader::WavReader(const std::u16string& path, std::unique_ptr<WavFormat> format)
    : format_(std::move(format)) {
    // If the open fails, valid_ stays false and the format's failure stays none; open_failure()
    // reports this as unreadable.
    if (file_.open(path, platform::FileStream::mode_read)) valid_ = format_->parse(file_);
}

bool WavReader::is_open() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return valid_;
}

OpenFailure WavReader::open_failure() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (valid_) return OpenFailure::none;
    if (!file_.is_open()) return OpenFailure::unreadable;
    // A successful parse leaves failure at none, so a reader that is invalid with that value lost
    // it to a later read, and it reports damaged.
    return format_->failure == OpenFailure::none ? OpenFailure::damaged : format_->failure;
}

bool WavReader::at_end() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // position() and length() take the lock again, which the recursive mutex allows.
    return !valid_ || position() >= length();
}

int32_t WavReader::channels() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return format_->channels;
}

int32_t WavReader::bits_per_sample() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return format_->bits_per_sample;
}

int32_t WavReader::sample_rate() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return static_cast<int32_t>(std::min<uint32_t>(format_->sample_rate, INT32_MAX));
}

int32_t WavReader::bitrate() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return static_cast<int32_t>(
        std::min<int64_t>(int64_t{format_->average_bytes_per_second} * 8, INT32_MAX));
}

const WavFormat& WavReader::format() const {
    return *format_;
}

}  // namespace audio
