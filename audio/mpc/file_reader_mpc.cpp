/*
 * Reads Musepack through MpcDemux. The constructor opens the file and the demuxer and copies the
 * channel count and length; a channels_ of 0 marks a failed open, and the methods then return
 * empty or zero results. pull decodes one frame whenever nothing is pending, converts it to 16-bit
 * PCM in pending_, and hands out at most n frames from its front. The state methods take the
 * recursive lock_, so their calls do not interleave.
 */
#include "audio/mpc/file_reader_mpc.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace audio {

// The PCM buffer is filled through int16_t, so its bytes come out little-endian only on such a
// host.
static_assert(std::endian::native == std::endian::little);

using Guard = std::lock_guard<std::recursive_mutex>;

// For example, 0.5 gives 16384, -0.00001 scales to -0.33 and floors to -1, and 1.0 scales to
// 32768, which fails the second test and gives 32767. NaN fails both comparisons and gives 0.
int16_t mpc_to_s16(float value) {
    const float scaled = value * 32768.0f;
    if (scaled < -32768.0f) return -32768;
    if (!(scaled < 32767.0f)) return std::isnan(scaled) ? 0 : 32767;
    return static_cast<int16_t>(std::floor(scaled));
}

FileReaderMpc::FileReaderMpc(const std::u16string& path) {
    file_.open(path, 0);
    // If either step fails, channels_ stays 0, which every other method treats as not open.
    if (!file_.is_open() || !mpc_.open(file_)) return;
    channels_ = mpc_.info().channels;
    length_ = mpc_.info().length;
}

FileReaderMpc::~FileReaderMpc() = default;

bool FileReaderMpc::is_open() const {
    Guard g(lock_);
    return channels_ != 0;
}

bool FileReaderMpc::at_end() const {
    Guard g(lock_);
    // After `ended_` is set, the frames still pending are handed out first.
    return channels_ == 0 || position_ >= length_ || (ended_ && pending_.empty());
}

int32_t FileReaderMpc::channels() const {
    Guard g(lock_);
    return channels_;
}

int32_t FileReaderMpc::sample_rate() const {
    Guard g(lock_);
    return mpc_.info().sample_rate;
}

int32_t FileReaderMpc::bitrate() const {
    Guard g(lock_);
    return static_cast<int32_t>(mpc_.info().average_bitrate);
}

int64_t FileReaderMpc::units_from_seconds(double seconds) const {
    Guard g(lock_);
    return static_cast<int64_t>(mpc_.info().sample_rate * seconds);
}

double FileReaderMpc::seconds_from_units(int64_t units) const {
    Guard g(lock_);
    const int rate = mpc_.info().sample_rate;
    return rate == 0 ? 0 : static_cast<double>(units) / rate;
}

int64_t FileReaderMpc::length() const {
    Guard g(lock_);
    return length_;
}

int64_t FileReaderMpc::position() const {
    Guard g(lock_);
    return position_;
}

void FileReaderMpc::seek(int64_t units) {
    Guard g(lock_);
    if (channels_ == 0) return;
    // Negative targets clamp to 0. A failed seek sets `ended_`, and a successful one clears it, so
    // a seek after the end resumes decoding.
    position_ = std::max<int64_t>(units, 0);
    ended_ = !mpc_.seek(position_);
}

Block FileReaderMpc::pull(int32_t n) {
    Guard g(lock_);
    if (channels_ == 0) return Block{};
    if (pending_.empty()) {
        const float* samples = nullptr;
        const int count = mpc_.decode(&samples);
        // Both the stream's end (0) and an error (-1) end output until the next seek.
        if (count <= 0) {
            ended_ = true;
            return Block{};
        }
        // Two bytes per value: 1152 stereo frames make 2304 values, or 4608 bytes.
        const size_t values = static_cast<size_t>(count) * channels_;
        Buffer pcm(values * 2);
        auto* out = reinterpret_cast<int16_t*>(pcm.writable_data());
        for (size_t i = 0; i < values; ++i) out[i] = mpc_to_s16(samples[i]);
        pending_.data = pcm;
        pending_.channels = channels_;
        pending_.bits_per_sample = 16;
        pending_.sample_rate = mpc_.info().sample_rate;
        // The position advances by the whole frame as soon as it is decoded, before any of it is
        // handed out.
        position_ += count;
    }
    // A negative n takes nothing. With n = 500 in stereo, 2000 of the 4608 bytes go out and the
    // rest stay pending.
    const size_t want = static_cast<size_t>(std::max(n, 0)) * channels_ * 2;
    const size_t take = std::min(want, pending_.length());
    Block out = pending_;
    out.data = pending_.data.slice(0, take);
    pending_.data = pending_.data.slice(take, pending_.length() - take);
    return out;
}

int32_t FileReaderMpc::pull_count(int64_t remaining) const {
    // Caps a single pull at 2^20 frames.
    return static_cast<int32_t>(std::min<int64_t>(remaining, 1 << 20));
}

}  // namespace audio
