/*
 * Decodes WAV data of several codecs to floats and passes them through a PcmConverter into 16-bit
 * output. Each pull works out how many output frames n input frames are worth, calls decode_more
 * until pending_ holds that many or the data has drained, then packs them low byte first.
 * read_frame_ tracks decoding; seek_frame_ plus out_frames_ scaled back to the input rate gives
 * the position; seek resets these together with the converter. IMA ADPCM is decoded a whole block
 * at a time, and the last block is kept so reads within it reuse it.
 */
#include "audio/wav/wav_codec_reader.h"

#include <algorithm>
#include <cmath>

#include "audio/convert/pcm_converter.h"
#include "audio/wav/ima_adpcm_block.h"
#include "audio/wav/wav_samples.h"
#include "host/core/text.h"

namespace audio {

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// Frames decoded at a time: bounds the buffers whatever a pull asks for.
constexpr int64_t kDecodeFrames = 4096;
// Output kept in front of pending_ before it is moved down.
constexpr size_t kPendingSlack = 1 << 16;

}  // namespace

WavCodecReader::WavCodecReader(const std::u16string& path)
    : WavReader(path, std::make_unique<WavCodecFormat>()) {
    if (!valid_) return;
    const WavCodecFormat& f = codec_format();
    converter_ = std::make_unique<PcmConverter>(f.channels, static_cast<int32_t>(f.sample_rate));
    if (!converter_->ok()) {
        valid_ = false;
        format_->failure = OpenFailure::unsupported;
        return;
    }
    out_channels_ = converter_->out_channels();
    out_rate_ = converter_->out_rate();
    // Where the open left the file; read_samples skips its seek when the data starts right here.
    file_offset_ = file_.position();

    // The data chunk's bytes that the file really holds.
    const int64_t present = std::max<int64_t>(int64_t{file_.size()} - f.data_start, 0);
    int64_t bytes = present;
    // A data size of -1 defers to the 64-bit ds64 size; any size is capped to the bytes present,
    // and a size of 0 means the rest of the file.
    if (f.data_size == -1 && f.ds64_data_size > 0) {
        bytes = static_cast<int64_t>(std::min<uint64_t>(f.ds64_data_size, present));
    } else if (f.data_size >= 1) {
        bytes = std::min<int64_t>(f.data_size, present);
    }
    // block_align is one frame for every codec but IMA ADPCM, where it is one block; e.g. 10 IMA
    // blocks of 505 frames give 5050 frames.
    const int64_t blocks = bytes / f.block_align;
    if (f.codec != WavCodec::ima_adpcm) {
        length_ = blocks;
    } else {
        length_ = blocks * f.samples_per_block;
        // sox writes the true count; a writer that could not go back leaves 0.
        if (f.fact_samples > 0) length_ = std::min<int64_t>(length_, f.fact_samples);
    }
}

WavCodecReader::~WavCodecReader() = default;

const WavCodecFormat& WavCodecReader::codec_format() const {
    return static_cast<const WavCodecFormat&>(*format_);
}

std::u16string WavCodecReader::format_name() const {
    const WavCodecFormat& f = codec_format();
    const std::u16string bits = host::w(std::to_string(f.bits_per_sample)) + u"-bit";
    switch (f.codec) {
        case WavCodec::pcm:
            return u"PCM " + bits;
        case WavCodec::ieee_float:
            return u"Float " + bits;
        case WavCodec::alaw:
            return u"A-law";
        case WavCodec::mulaw:
            return u"mu-law";
        case WavCodec::ima_adpcm:
            return u"IMA ADPCM";
        default:
            return u"WAV";
    }
}

int32_t WavCodecReader::channels() const {
    Guard g(lock_);
    return out_channels_;
}

int32_t WavCodecReader::sample_rate() const {
    Guard g(lock_);
    return out_rate_;
}

int32_t WavCodecReader::bitrate() const {
    Guard g(lock_);
    const WavCodecFormat& f = codec_format();
    // Stored bits per second: frame bytes times 8 times the rate, per block over its frames for
    // IMA; e.g. 256-byte blocks of 505 frames at 22050 Hz give 2048 * 22050 / 505 = 89422.
    int64_t bits = int64_t{f.block_align} * 8 * f.sample_rate;
    if (f.codec == WavCodec::ima_adpcm && f.samples_per_block > 0) bits /= f.samples_per_block;
    return static_cast<int32_t>(std::min<int64_t>(bits, INT32_MAX));
}

int64_t WavCodecReader::length() const {
    Guard g(lock_);
    return length_;
}

size_t WavCodecReader::pending_frames() const {
    // The samples from pending_start_ to the end, in whole output frames.
    return out_channels_ ? (pending_.size() - pending_start_) / out_channels_ : 0;
}

int64_t WavCodecReader::position_locked() const {
    // Once drained and emptied, the position is the end even where rate rounding falls short of
    // it.
    if (drained_ && pending_frames() == 0) return length_;
    const int64_t in_rate = codec_format().sample_rate;
    // Output frames mapped back to the input rate, rounded down; e.g. 44100 output frames at 44100
    // Hz from a 48000 Hz file give 48000.
    const int64_t done = out_rate_ ? out_frames_ * in_rate / out_rate_ : 0;
    return std::min(length_, seek_frame_ + done);
}

int64_t WavCodecReader::position() const {
    Guard g(lock_);
    return position_locked();
}

bool WavCodecReader::at_end() const {
    Guard g(lock_);
    return !valid_ || position_locked() >= length_;
}

void WavCodecReader::seek(int64_t frames) {
    Guard g(lock_);
    if (!valid_) return;
    // Decoding restarts at the target frame itself; ima_block_ is kept, so a seek within the last
    // decoded block needs no new read.
    seek_frame_ = read_frame_ = std::clamp<int64_t>(frames, 0, length_);
    out_frames_ = 0;
    drained_ = false;
    pending_.clear();
    pending_start_ = 0;
    converter_->reset();
}

int64_t WavCodecReader::units_from_seconds(double seconds) const {
    Guard g(lock_);
    // Truncated toward zero at the file's own rate, not the output rate.
    const double frames = std::trunc(codec_format().sample_rate * seconds);
    if (!(std::fabs(frames) < 1e15)) return 0;  // NaN or absurd
    return static_cast<int64_t>(frames);
}

double WavCodecReader::seconds_from_units(int64_t frames) const {
    Guard g(lock_);
    const uint32_t rate = codec_format().sample_rate;
    return rate == 0 ? 0 : static_cast<double>(frames) / rate;
}

int32_t WavCodecReader::pull_count(int64_t remaining) const {
    return static_cast<int32_t>(std::min<int64_t>(remaining, kDecodeFrames));
}

bool WavCodecReader::read_samples(int64_t frames) {
    const WavCodecFormat& f = codec_format();
    // Each frame is block_align bytes, so the offset follows directly; the seek is skipped when
    // the file already stands there.
    const int64_t offset = f.data_start + read_frame_ * f.block_align;
    if (offset != file_offset_) {
        if (!file_.seek_to(static_cast<uint32_t>(offset))) return false;
        file_offset_ = offset;
    }
    const size_t size = static_cast<size_t>(frames) * f.block_align;
    bytes_.resize(size);
    const uint32_t got = file_.read(bytes_.data(), static_cast<uint32_t>(size));
    file_offset_ += got;
    // file_offset_ has already moved by the bytes actually read when a short read is reported.
    if (got != size) return false;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(f.channels);
    samples_.resize(count);
    // Every sample of every frame, channels interleaved.
    wav_samples::to_float(f.codec, f.sample_bytes, bytes_.data(), count, samples_.data());
    return true;
}

bool WavCodecReader::read_ima(int64_t frames) {
    const WavCodecFormat& f = codec_format();
    const size_t channels = static_cast<size_t>(f.channels);
    const int64_t per_block = f.samples_per_block;
    samples_.resize(static_cast<size_t>(frames) * channels);
    for (int64_t done = 0; done < frames;) {
        // The block that holds the next frame and the frame's place in it; e.g. at 505 frames a
        // block, frame 1200 is frame 190 of block 2.
        const int64_t block = (read_frame_ + done) / per_block;
        const int64_t within = (read_frame_ + done) % per_block;
        if (block != ima_block_) {
            const int64_t offset = f.data_start + block * f.block_align;
            bytes_.resize(f.block_align);
            if (!file_.seek_to(static_cast<uint32_t>(offset)) ||
                file_.read(bytes_.data(), f.block_align) != f.block_align) {
                return false;
            }
            file_offset_ = offset + f.block_align;
            ima_frames_.resize(static_cast<size_t>(per_block) * channels);
            ima_adpcm::decode_block(bytes_.data(), f.block_align, f.channels, ima_frames_.data());
            ima_block_ = block;
        }
        // Up to the end of the block, so a request spanning blocks loops once per block.
        const int64_t take = std::min(frames - done, per_block - within);
        const int16_t* from = ima_frames_.data() + static_cast<size_t>(within) * channels;
        float* to = samples_.data() + static_cast<size_t>(done) * channels;
        for (size_t i = 0; i < static_cast<size_t>(take) * channels; ++i)
            to[i] = from[i] / 32768.0f;
        done += take;
    }
    return true;
}

bool WavCodecReader::decode_more(int64_t frames) {
    // Never past the data, and at most kDecodeFrames, which bounds bytes_ and samples_.
    const int64_t count = std::min({frames, kDecodeFrames, length_ - read_frame_});
    if (count > 0) {
        const bool read =
            codec_format().codec == WavCodec::ima_adpcm ? read_ima(count) : read_samples(count);
        if (!read) return false;
        // The converter may hold some output back; pending_ gets what it has ready.
        converter_->push(samples_.data(), count, pending_);
        read_frame_ += count;
    }
    // Also reached with count 0 when decoding already stood at the end; the flush happens once, as
    // the pull loop stops when drained_ is set.
    if (read_frame_ >= length_) {
        converter_->flush(pending_);
        drained_ = true;
    }
    return true;
}

Block WavCodecReader::pull(int32_t n) {
    Guard g(lock_);
    // Cleared first, so units_of reports 0 for any pull that hands out nothing.
    last_covered_ = 0;
    if (!valid_ || n <= 0) return Block{};
    const int64_t before = position_locked();
    if (before >= length_) return Block{};
    // The output of n frames, at least one frame; the converter may hold
    // some back, so decode until that much is there or the data ends.
    const int64_t in_rate = codec_format().sample_rate;
    const int64_t frames_in = std::min<int64_t>(n, length_ - before);
    // Output frames for frames_in input frames, rounded up and at least 1; e.g. 1000 frames from
    // 48000 to 44100 Hz give ceil(918.75) = 919.
    const int64_t target = std::max<int64_t>(1, (frames_in * out_rate_ + in_rate - 1) / in_rate);
    while (static_cast<int64_t>(pending_frames()) < target && !drained_) {
        // At least a decoder's worth at a time: a resampler holding frames
        // back would otherwise be fed a few frames per round.
        if (!decode_more(std::max<int64_t>(frames_in, kDecodeFrames))) {
            valid_ = false;  // the file could not be read where it said it had data
            return Block{};
        }
    }
    // Less than target only when the data has drained.
    const size_t take = std::min<size_t>(static_cast<size_t>(target), pending_frames());
    if (take == 0) return Block{};
    const size_t samples = take * static_cast<size_t>(out_channels_);
    Buffer bytes(samples * sizeof(int16_t));
    uint8_t* out = bytes.writable_data();
    for (size_t i = 0; i < samples; ++i) {
        // Each int16 sample is written low byte first, whatever the host order.
        const auto s = static_cast<uint16_t>(pending_[pending_start_ + i]);
        out[2 * i] = static_cast<uint8_t>(s & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>(s >> 8);
    }
    pending_start_ += samples;
    if (pending_start_ == pending_.size()) {
        pending_.clear();
        pending_start_ = 0;
    } else if (pending_start_ > kPendingSlack) {
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(pending_start_));
        pending_start_ = 0;
    }
    out_frames_ += static_cast<int64_t>(take);
    // What units_of returns: the change in position, which with resampling can differ from take.
    last_covered_ = position_locked() - before;
    return Block{std::move(bytes), out_channels_, 16, out_rate_};
}

}  // namespace audio
