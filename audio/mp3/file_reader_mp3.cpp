#include "audio/mp3/file_reader_mp3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/core/last_error.h"
#include "platform/services/log.h"

namespace audio {

using Guard = std::lock_guard<std::recursive_mutex>;

FileReaderMp3::FileReaderMp3(const std::u16string& path) {
    file_.open(path, 0);
    if (!file_.is_open()) return;
    file_size_ = file_.size();
    if (!index_.build(file_, skip_id3v2(), file_size_)) return;
    valid_ = true;
    // The true average over the audio frames, rounded to whole kbit/s.
    const FrameHeaderMp3& s = index_.stream();
    const double seconds = double(index_.samples()) / s.sample_rate;
    bitrate_kbps_ = static_cast<int32_t>(std::lround(index_.audio_bytes() * 8 / seconds / 1000));
    window_.resize(kWindowSize);
}

FileReaderMp3::~FileReaderMp3() = default;

// ID3v2 tags ("ID3", version, flags, a 28-bit size in four 7-bit bytes, and a
// 10-byte footer when flagged), possibly several in a row.
uint32_t FileReaderMp3::skip_id3v2() {
    uint32_t at = 0;
    uint8_t h[10];
    while (file_size_ - at >= sizeof(h) && file_.seek_to(at) &&
           file_.read(h, sizeof(h)) == sizeof(h)) {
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

// The encoder's delay comes first in every decode: the audio's second 0 is
// the delay's first sample after it.
int64_t FileReaderMp3::sample_of_frame(int64_t frame) const {
    const int64_t sample =
        std::min(frame, index_.frames()) * index_.stream().samples - index_.delay();
    const int64_t last = index_.samples() - index_.delay() - index_.padding();
    return std::clamp<int64_t>(sample, 0, std::max<int64_t>(last, 0));
}

double FileReaderMp3::seconds_of_frame(int64_t frame) const {
    const int sample_rate = index_.stream().sample_rate;
    return sample_rate == 0 ? 0 : double(sample_of_frame(frame)) / sample_rate;
}

ExactSpanMp3 FileReaderMp3::exact_span(int64_t start, int64_t end) const {
    Guard g(lock_);
    ExactSpanMp3 span;
    const int64_t n = index_.stream().samples;
    const int64_t frames = index_.frames();
    if (!valid_ || n == 0 || frames == 0) return span;
    // The decoder's output lags the audio by the encoder's delay and its own
    // synthesis delay of 529 samples; without a LAME extension no decoder
    // drops anything, so neither do we.
    constexpr int64_t kDecoderDelay = 529;
    const int64_t lead = index_.gapless() ? index_.delay() + kDecoderDelay : 0;
    span.first_sample = sample_of_frame(index_.frame_at(start));
    const int64_t last = sample_of_frame(index_.frame_at(end));
    span.samples = std::max<int64_t>(last - span.first_sample, 0);
    const int64_t first = std::min((span.first_sample + lead) / n, frames - 1);
    span.drop = span.first_sample + lead - first * n;
    // A frame decodes exactly only when the two before it did (overlap and
    // synthesis history), and those need the bytes of the reservoir behind
    // them (up to 511): start far enough back for both.
    int64_t warm = std::max<int64_t>(first - 3, 0);
    const int64_t anchor = std::max<int64_t>(first - 2, 0);
    while (warm > 0 && int64_t{index_.offset(anchor)} - index_.offset(warm) < 1024) --warm;
    // Both ends lie one byte into the last frame wanted, so that a pump of one
    // frame at a time stops right behind it even where junk follows it.
    span.seek_to = index_.offset(warm);
    span.warm_up_end = first > warm ? int64_t{index_.offset(first - 1)} + 1 : span.seek_to;
    const int64_t after = (last + lead + n - 1) / n;  // the first frame not needed
    span.pump_end = after < frames ? int64_t{index_.offset(std::max(after - 1, first))} + 1
                                   : int64_t{file_size_};
    return span;
}

const uint8_t* FileReaderMp3::bytes_at(uint32_t at, uint32_t n) {
    if (at < window_start_ || uint64_t{at} + n > uint64_t{window_start_} + window_length_) {
        window_length_ = 0;
        const uint32_t ask = std::min<uint32_t>(kWindowSize, file_size_ - at);
        const uint32_t got = file_.seek_to(at) ? file_.read(window_.data(), ask) : 0;
        if (got < ask || got < n) {
            platform::get_log() << "FileReaderMp3::read_more error=" << host::get_last_error()
                                << "\n";
            valid_ = false;
            return nullptr;
        }
        window_start_ = at;
        window_length_ = got;
    }
    return window_.data() + (at - window_start_);
}

bool FileReaderMp3::is_open() const {
    Guard g(lock_);
    return valid_;
}

bool FileReaderMp3::at_end() const {
    Guard g(lock_);
    return !valid_ || index_.frame_at(position_) >= index_.frames();
}

int32_t FileReaderMp3::channels() const {
    Guard g(lock_);
    return index_.stream().channels;
}

int32_t FileReaderMp3::sample_rate() const {
    Guard g(lock_);
    return index_.stream().sample_rate;
}

int32_t FileReaderMp3::bitrate() const {
    Guard g(lock_);
    return bitrate_kbps_ * 1000;
}

int64_t FileReaderMp3::units_from_seconds(double seconds) const {
    Guard g(lock_);
    const double bytes = bitrate_kbps_ * seconds * 125;
    return std::fabs(bytes) < 1e15 ? static_cast<int64_t>(bytes) : 0;
}

double FileReaderMp3::seconds_from_units(int64_t units) const {
    Guard g(lock_);
    if (bitrate_kbps_ == 0) return 0;
    return static_cast<double>(units) * 8 / bitrate_kbps_ * 0.001;
}

double FileReaderMp3::duration_seconds() const {
    Guard g(lock_);
    return seconds_of_frame(index_.frames());
}

double FileReaderMp3::position_seconds() const {
    Guard g(lock_);
    return seconds_of_frame(index_.frame_at(position_));
}

void FileReaderMp3::seek_seconds(double seconds) {
    Guard g(lock_);
    const FrameHeaderMp3& s = index_.stream();
    if (!valid_ || s.samples == 0) return;
    const double frame = std::round((seconds * s.sample_rate + index_.delay()) / s.samples);
    const int64_t i =
        frame > 0 ? std::min<int64_t>(static_cast<int64_t>(std::min(frame, 1e15)), index_.frames())
                  : 0;
    position_ = i < index_.frames() ? index_.offset(i) : index_.audio_end();
}

int64_t FileReaderMp3::length() const {
    Guard g(lock_);
    return file_size_;
}

int64_t FileReaderMp3::position() const {
    Guard g(lock_);
    return position_;
}

void FileReaderMp3::seek(int64_t units) {
    Guard g(lock_);
    position_ = std::clamp<int64_t>(units, 0, file_size_);
}

FrameHeaderMp3 FileReaderMp3::stream() const {
    Guard g(lock_);
    return index_.stream();
}

Block FileReaderMp3::pull(int32_t) {
    Guard g(lock_);
    if (!valid_) return Block{};
    const int64_t frame = index_.frame_at(position_);
    if (frame >= index_.frames()) return Block{};
    const uint32_t at = index_.offset(frame);
    // The frame and what follows it, up to 2000 bytes; a longer frame whole.
    const uint32_t left = file_size_ - at;
    const uint8_t* head = bytes_at(at, 4);
    FrameHeaderMp3 h;
    if (!head || !h.parse(head)) return Block{};
    const uint32_t n = std::min<uint32_t>(
        left, std::max<uint32_t>(kFrameBlockSize, static_cast<uint32_t>(h.frame_length) + 8));
    const uint8_t* bytes = bytes_at(at, n);
    if (!bytes) return Block{};
    position_ = int64_t{at} + h.frame_length;
    Block block;
    block.data = Buffer(bytes, n);
    block.channels = h.frame_length;
    return block;
}

}  // namespace audio
