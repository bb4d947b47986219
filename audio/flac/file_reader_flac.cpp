/*
 * Reads FLAC, native or in Ogg, and hands out interleaved 16-bit PCM. open_file() probes the
 * container, opens a FlacDecoder, finds the length and chooses between passing samples as stored
 * or through a PcmConverter. fill() decodes into ready_ until output exists or the decoder drains,
 * and pull() hands out frames from ready_at_ on, never past length_. seek() empties that buffer
 * and moves the decoder, mapping output frames back to source frames when converting. Every public
 * call takes the recursive lock, so nested calls such as is_open() inside channels() work.
 */
#include "audio/flac/file_reader_flac.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/convert/pcm_converter.h"
#include "audio/flac/flac_container.h"
#include "audio/ogg_page/ogg_page.h"

namespace audio {

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// Aligns a sample to 16 bits: fewer bits shift left, more shift right. For example, 12-bit 2047
// becomes 32752, and 24-bit 8388607 becomes 32767.
int16_t to_s16(int32_t sample, int32_t bits) {
    const int64_t scaled =
        bits <= 16 ? int64_t{sample} * (int64_t{1} << (16 - bits)) : int64_t{sample} >> (bits - 16);
    return static_cast<int16_t>(std::clamp<int64_t>(scaled, -32768, 32767));
}

}  // namespace

FileReaderFlac::FileReaderFlac(const std::u16string& path) {
    failure_ = open_file(path);
}

FileReaderFlac::~FileReaderFlac() = default;

OpenFailure FileReaderFlac::open_file(const std::u16string& path) {
    if (!file_.open(path, platform::FileStream::mode_read)) return OpenFailure::unreadable;
    const FlacProbe probe = probe_flac(file_);
    if (probe.container == FlacContainer::none) return OpenFailure::not_audio;
    const bool ogg = probe.container == FlacContainer::ogg;
    if (!flac_.open(file_, ogg)) return OpenFailure::damaged;
    info_ = flac_.info();
    if (info_.channels < 1 || info_.channels > 8 || info_.bits_per_sample < 4 ||
        info_.bits_per_sample > 32 || info_.sample_rate < 1)
        return OpenFailure::damaged;

    // The search reads elsewhere in the file: the decoder then goes on from
    // where it stood.
    const uint32_t resume_at = file_.position();
    const int64_t source_length = find_length(ogg, probe.ogg_serial);
    if (!file_.seek_to(resume_at)) return OpenFailure::unreadable;
    // Stored samples pass through only when no resampling, folding or narrowing is needed.
    const bool as_stored = info_.bits_per_sample <= 16 && info_.channels <= 2 &&
                           PcmConverter::output_rate_for(info_.sample_rate) == info_.sample_rate;
    if (as_stored) {
        out_channels_ = info_.channels;
        out_rate_ = info_.sample_rate;
        length_ = source_length;
    } else {
        converter_ = std::make_unique<PcmConverter>(info_.channels, info_.sample_rate);
        if (!converter_->ok()) return OpenFailure::unsupported;
        out_channels_ = converter_->out_channels();
        out_rate_ = converter_->out_rate();
        // Source length rescaled to the output rate, rounded to nearest. For example, 441000
        // frames from 44100 to 48000 gives (441000*48000+22050)/44100 = 480000.
        length_ = (source_length * out_rate_ + info_.sample_rate / 2) / info_.sample_rate;
    }
    // Average bitrate over the whole file, tags included, capped at 1e9 so the int32 cast stays in
    // range.
    if (source_length > 0)
        bitrate_ = static_cast<int32_t>(std::min<double>(
            file_.size() * 8.0 * info_.sample_rate / static_cast<double>(source_length), 1e9));

    // A file whose first frame does not decode has nothing to offer.
    fill();
    if (ready_frames() == 0 || length_ <= 0) return OpenFailure::damaged;
    return OpenFailure::none;
}

int64_t FileReaderFlac::find_length(bool ogg, uint32_t serial) {
    if (info_.total_samples > 0) return info_.total_samples;
    // Ogg FLAC written without going back to fill in STREAMINFO: the last
    // page's granule position is the sample count.
    if (ogg) {
        // (Beyond STREAMINFO's 36 bits it is no count but damage.)
        const int64_t granule = ogg_last_granule(file_, serial);
        if (granule > 0 && granule < (int64_t{1} << 36)) return granule;
    }
    // Otherwise count the frames, with a decoder of its own.
    FlacDecoder counter;
    // A separate decoder keeps the main one in place. A result of 0 makes open_file() report the
    // file as damaged through length_ <= 0.
    return counter.open(file_, ogg) ? counter.count_remaining() : 0;
}

bool FileReaderFlac::is_open() const {
    Guard g(lock_);
    return failure_ == OpenFailure::none;
}

OpenFailure FileReaderFlac::open_failure() const {
    Guard g(lock_);
    return failure_;
}

bool FileReaderFlac::converts() const {
    Guard g(lock_);
    return converter_ != nullptr;
}

bool FileReaderFlac::at_end() const {
    Guard g(lock_);
    // Also at end once the decoder drained and nothing is buffered, which can come before
    // position_ reaches length_.
    return failure_ != OpenFailure::none || position_ >= length_ ||
           (drained_ && ready_frames() == 0);
}

int32_t FileReaderFlac::channels() const {
    Guard g(lock_);
    return is_open() ? out_channels_ : 0;
}

int32_t FileReaderFlac::sample_rate() const {
    Guard g(lock_);
    return is_open() ? out_rate_ : 0;
}

int32_t FileReaderFlac::bitrate() const {
    Guard g(lock_);
    return bitrate_;
}

int64_t FileReaderFlac::units_from_seconds(double seconds) const {
    Guard g(lock_);
    return static_cast<int64_t>(out_rate_ * seconds);
}

double FileReaderFlac::seconds_from_units(int64_t units) const {
    Guard g(lock_);
    return out_rate_ == 0 ? 0 : static_cast<double>(units) / out_rate_;
}

int64_t FileReaderFlac::length() const {
    Guard g(lock_);
    return is_open() ? length_ : 0;
}

int64_t FileReaderFlac::position() const {
    Guard g(lock_);
    return is_open() ? position_ : 0;
}

void FileReaderFlac::seek(int64_t units) {
    Guard g(lock_);
    if (!is_open()) return;
    // A seek past either end lands on 0 or length_.
    position_ = std::clamp<int64_t>(units, 0, length_);
    ready_.clear();
    ready_at_ = 0;
    drained_ = false;
    int64_t source = position_;
    if (converter_) {
        converter_->reset();
        // Output frame mapped to the nearest source frame. For example, 48000 at 48000 Hz from a
        // 44100 Hz source gives (48000*44100+24000)/48000 = 44100.
        source = (position_ * info_.sample_rate + out_rate_ / 2) / out_rate_;
    }
    // Seeking to the end (or a failed seek) leaves nothing to deliver.
    if (position_ >= length_ || !flac_.seek(source)) drained_ = true;
}

int64_t FileReaderFlac::ready_frames() const {
    return out_channels_ == 0 ? 0 : static_cast<int64_t>(ready_.size() - ready_at_) / out_channels_;
}

void FileReaderFlac::append(const FlacDecoder::Frame& frame) {
    // Keeps the shifts in to_s16 and the ldexp below in range whatever depth the frame header
    // gives.
    const int32_t bits = std::clamp(frame.bits_per_sample, 1, 32);
    if (!converter_) {
        const size_t start = ready_.size();
        ready_.resize(start + frame.samples.size());
        for (size_t i = 0; i < frame.samples.size(); ++i)
            ready_[start + i] = to_s16(frame.samples[i], bits);
        return;
    }
    // Scale 2^(1-bits) maps full-scale integers to about [-1, 1). For example, 16 bits gives
    // 1/32768.
    const float scale = static_cast<float>(std::ldexp(1.0, 1 - bits));
    floats_.resize(frame.samples.size());
    for (size_t i = 0; i < frame.samples.size(); ++i)
        floats_[i] = static_cast<float>(frame.samples[i]) * scale;
    converter_->push(floats_.data(), frame.frames(), ready_);
}

void FileReaderFlac::fill() {
    // Dropping a fully consumed buffer keeps ready_ from growing across pulls.
    if (ready_at_ == ready_.size()) {
        ready_.clear();
        ready_at_ = 0;
    }
    FlacDecoder::Frame frame;
    while (ready_frames() == 0 && !drained_) {
        // A frame of another format ends the data like the stream's end, and the converter's flush
        // adds its remaining output.
        if (!flac_.next(frame) || frame.channels != info_.channels ||
            frame.sample_rate != info_.sample_rate) {
            drained_ = true;
            if (converter_) converter_->flush(ready_);
            break;
        }
        append(frame);
    }
}

Block FileReaderFlac::pull(int32_t n) {
    Guard g(lock_);
    if (!is_open() || n <= 0) return Block{};
    fill();
    const int64_t m =
        std::min({int64_t{n}, int64_t{kMaxPullFrames}, ready_frames(), length_ - position_});
    if (m <= 0) return Block{};
    const size_t count = static_cast<size_t>(m) * static_cast<size_t>(out_channels_);
    Block block;
    block.data = Buffer(ready_.data() + ready_at_, count * sizeof(int16_t));
    block.channels = out_channels_;
    block.bits_per_sample = 16;
    block.sample_rate = out_rate_;
    ready_at_ += count;
    position_ += m;
    return block;
}

int32_t FileReaderFlac::pull_count(int64_t remaining) const {
    return static_cast<int32_t>(std::min<int64_t>(remaining, kMaxPullFrames));
}

}  // namespace audio
