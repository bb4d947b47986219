/*
 * Opens a file stream and a Tremor decoder over it, and keeps the first link's format only when it
 * is usable, so a zero channel count in info_ marks the reader as closed. Every query and pull
 * runs under one recursive lock. pull() decodes straight into a 16-bit buffer and tags each block
 * with the format of the link it came from. A refused seek or an empty or failed read sets ended_,
 * which at_end() reports until a later seek succeeds.
 */
#include "audio/ogg/file_reader_ogg.h"

#include <algorithm>

namespace audio {

using Guard = std::lock_guard<std::recursive_mutex>;

FileReaderOgg::FileReaderOgg(const std::u16string& path) {
    file_.open(path, 0);
    if (!file_.is_open() || !vorbis_.open(file_)) return;
    const TremorFile::Info info = vorbis_.info();
    // A format with no channels or no rate leaves info_ zeroed, so every query below then behaves
    // as closed.
    if (info.channels < 1 || info.sample_rate < 1) return;
    info_ = info;
    // A negative result from the library is reported as 0.
    average_bitrate_ = static_cast<int32_t>(std::max(vorbis_.bitrate(), 0L));
}

FileReaderOgg::~FileReaderOgg() = default;

bool FileReaderOgg::is_open() const {
    Guard g(lock_);
    return info_.channels != 0;
}

bool FileReaderOgg::at_end() const {
    Guard g(lock_);
    return info_.channels == 0 || ended_ ||
           vorbis_.pcm_tell() >= std::max<int64_t>(vorbis_.pcm_total(), 0);
}

int32_t FileReaderOgg::channels() const {
    Guard g(lock_);
    return info_.channels;
}

int32_t FileReaderOgg::sample_rate() const {
    Guard g(lock_);
    return info_.sample_rate;
}

int32_t FileReaderOgg::bitrate() const {
    Guard g(lock_);
    return average_bitrate_;
}

int64_t FileReaderOgg::units_from_seconds(double seconds) const {
    Guard g(lock_);
    // Truncates toward zero: at 44100 Hz, 1.5 s gives 66150 frames and 0.00001 s gives 0.
    return static_cast<int64_t>(info_.sample_rate * seconds);
}

double FileReaderOgg::seconds_from_units(int64_t units) const {
    Guard g(lock_);
    return info_.sample_rate == 0 ? 0 : static_cast<double>(units) / info_.sample_rate;
}

int64_t FileReaderOgg::length() const {
    Guard g(lock_);
    return info_.channels == 0 ? 0 : std::max<int64_t>(vorbis_.pcm_total(), 0);
}

int64_t FileReaderOgg::position() const {
    Guard g(lock_);
    return info_.channels == 0 ? 0 : std::max<int64_t>(vorbis_.pcm_tell(), 0);
}

void FileReaderOgg::seek(int64_t units) {
    Guard g(lock_);
    // Negative targets go to 0; a refused seek leaves the reader ended until a later seek
    // succeeds.
    if (info_.channels != 0) ended_ = !vorbis_.pcm_seek(std::max<int64_t>(units, 0));
}

Block FileReaderOgg::pull(int32_t n) {
    Guard g(lock_);
    if (info_.channels == 0 || n <= 0) return Block{};
    const int32_t m = std::min(n, kMaxPullFrames);
    // Two bytes per 16-bit sample: 2 channels and 8192 frames ask for 32768 bytes, and the read
    // may return fewer.
    Buffer buffer(static_cast<size_t>(info_.channels) * m * 2);
    // Starts from the first link's format, which the read replaces with its own link's when it
    // returns bytes.
    TremorFile::Info link = info_;
    const long got = vorbis_.read(reinterpret_cast<char*>(buffer.writable_data()),
                                  static_cast<int>(buffer.length()), link);
    if (got <= 0) {
        ended_ = true;
        return Block{};
    }
    Block block;
    block.data = buffer.slice(0, static_cast<size_t>(got));
    block.channels = link.channels;
    block.bits_per_sample = 16;
    block.sample_rate = link.sample_rate;
    return block;
}

int32_t FileReaderOgg::pull_count(int64_t remaining) const {
    return static_cast<int32_t>(std::min<int64_t>(remaining, kMaxPullFrames));
}

}  // namespace audio
