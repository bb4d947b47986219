/*
 * Reads an Ogg Opus file through opusfile, after checking that the first packet begins with the
 * OpusHead signature so that other files are told apart from damaged ones. The open result is kept
 * in failure_, and every query treats anything but OpenFailure::none as closed. pull() always
 * decodes to interleaved stereo, then keeps both sides or folds them into one. ended_ tracks the
 * end of the data or a failed read, and at_length_ a seek to the very end, which the library
 * cannot perform.
 */
#include "audio/opus/file_reader_opus.h"

#include <opusfile.h>

#include <algorithm>

#include "audio/ogg_page/ogg_page.h"

namespace audio {

using Guard = std::lock_guard<std::recursive_mutex>;

FileReaderOpus::FileReaderOpus(const std::u16string& path) {
    failure_ = open_file(path);
}

FileReaderOpus::~FileReaderOpus() = default;

OpenFailure FileReaderOpus::open_file(const std::u16string& path) {
    if (!file_.open(path, platform::FileStream::mode_read)) return OpenFailure::unreadable;
    uint32_t serial = 0;
    // Only 8 bytes are needed for the signature; a file that does not start with an Ogg page gives
    // an empty string and fails this test too.
    if (ogg_first_packet_head(file_, 8, serial) != "OpusHead") return OpenFailure::not_audio;
    const int error = opus_.open(file_);
    // A mapping family the library does not implement is a variant we do not
    // read; everything else wrong after an OpusHead is damage.
    if (error == OP_EIMPL) return OpenFailure::unsupported;
    if (error != 0) return OpenFailure::damaged;
    const int channels = opus_.channels();
    length_ = opus_.pcm_total();
    if (channels < 1 || length_ <= 0) return OpenFailure::damaged;
    // More than two channels are reported as stereo, matching the stereo decode in pull().
    channels_ = channels == 1 ? 1 : 2;
    return OpenFailure::none;
}

bool FileReaderOpus::is_open() const {
    Guard g(lock_);
    return failure_ == OpenFailure::none;
}

OpenFailure FileReaderOpus::open_failure() const {
    Guard g(lock_);
    return failure_;
}

bool FileReaderOpus::at_end() const {
    Guard g(lock_);
    // is_open() locks again, which the recursive mutex allows.
    return !is_open() || ended_ || at_length_ || opus_.pcm_tell() >= length_;
}

int32_t FileReaderOpus::channels() const {
    Guard g(lock_);
    return channels_;
}

int32_t FileReaderOpus::sample_rate() const {
    Guard g(lock_);
    return is_open() ? kRate : 0;
}

int32_t FileReaderOpus::bitrate() const {
    Guard g(lock_);
    return is_open() ? opus_.bitrate() : 0;
}

int64_t FileReaderOpus::units_from_seconds(double seconds) const {
    // Needs no lock: the rate is a constant.
    return static_cast<int64_t>(kRate * seconds);
}

double FileReaderOpus::seconds_from_units(int64_t units) const {
    return static_cast<double>(units) / kRate;
}

int64_t FileReaderOpus::length() const {
    Guard g(lock_);
    return is_open() ? length_ : 0;
}

int64_t FileReaderOpus::position() const {
    Guard g(lock_);
    if (!is_open()) return 0;
    return at_length_ ? length_ : std::clamp<int64_t>(opus_.pcm_tell(), 0, length_);
}

void FileReaderOpus::seek(int64_t units) {
    Guard g(lock_);
    if (!is_open()) return;
    const int64_t target = std::clamp<int64_t>(units, 0, length_);
    // The library refuses a seek to the very end: nothing is left to read.
    at_length_ = target >= length_;
    // A target the library refuses also leaves the reader ended until a later seek succeeds.
    ended_ = at_length_ || !opus_.pcm_seek(target);
}

Block FileReaderOpus::pull(int32_t n) {
    Guard g(lock_);
    if (!is_open() || n <= 0 || ended_) return Block{};
    const int32_t m = std::min(n, kMaxPullFrames);
    stereo_.resize(static_cast<size_t>(m) * 2);
    int got = 0;
    // A gap in the data is reported once, then reading goes on after it.
    for (int tries = 0; tries < 16; ++tries) {
        got = opus_.read_stereo(stereo_.data(), m);
        // Sixteen holes in a row end reading, since got is then still negative.
        if (got != OP_HOLE) break;
    }
    if (got <= 0) {
        ended_ = true;
        return Block{};
    }
    // Two bytes per sample: 1000 frames make 4000 bytes in stereo and 2000 in mono.
    Buffer buffer(static_cast<size_t>(got) * static_cast<size_t>(channels_) * 2);
    auto* out = reinterpret_cast<int16_t*>(buffer.writable_data());
    if (channels_ == 2) {
        std::copy_n(stereo_.data(), static_cast<size_t>(got) * 2, out);
    } else {
        // The library duplicates a mono link into both sides: one of them is it.
        for (int i = 0; i < got; ++i)
            out[i] = static_cast<int16_t>((int32_t{stereo_[2 * i]} + stereo_[2 * i + 1]) / 2);
    }
    Block block;
    block.data = buffer;
    block.channels = channels_;
    block.bits_per_sample = 16;
    block.sample_rate = kRate;
    return block;
}

int32_t FileReaderOpus::pull_count(int64_t remaining) const {
    return static_cast<int32_t>(std::min<int64_t>(remaining, kMaxPullFrames));
}

}  // namespace audio
