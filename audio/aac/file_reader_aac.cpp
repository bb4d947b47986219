/*
 * Reads AAC audio from an MP4 track, or from a raw ADTS file when MP4 reading reports the file is
 * not audio. The constructor finds the access units, probes the decoder on the first two units and
 * computes the gapless skip and music length; it adds a PcmConverter when the decoder's rate has
 * to change. decode_music() decodes units in order, puts silence in place of failed ones and trims
 * each unit's output to the music span. convert() passes that output through the converter, and
 * pull() hands out slices of a pending block while advancing position_ in output frames. Most
 * public calls take the recursive lock_ and call one another under it.
 */
#include "audio/aac/file_reader_aac.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/aac/adts_index.h"
#include "audio/aac/gapless_trim.h"
#include "audio/aac/track_timing.h"
#include "audio/convert/pcm_converter.h"
#include "audio/mp4/mp4_file.h"

namespace audio {

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// Bytes read around an access unit at once: units lie one after another.
constexpr uint32_t kWindowBytes = 1 << 16;
// Zero bytes behind a unit handed to the library.
constexpr size_t kUnitPadding = 64;
// Access units in a row that may fail to decode before the data ends.
constexpr int kMaxFailedUnits = 8;

}  // namespace

FileReaderAac::FileReaderAac(const std::u16string& path) {
    if (!file_.open(path, platform::FileStream::mode_read)) return;
    Mp4Result mp4 = read_mp4_file(file_);
    // Only a file that MP4 reading calls not audio is tried as ADTS; any other MP4 failure is
    // final.
    OpenFailure failure = mp4.failure;
    if (failure == OpenFailure::not_audio)
        failure = open_adts();
    else if (failure == OpenFailure::none)
        failure = open_mp4(mp4.track);
    if (failure == OpenFailure::none) failure = start_decoder();
    if (failure != OpenFailure::none) {
        failure_ = failure;
        return;
    }

    const int64_t units = static_cast<int64_t>(units_.size());
    // One frame length fewer than the units hold, because the first unit's output is held back:
    // 100 units of 1024 give 99 × 1024 = 101376 frames.
    const int64_t decoded = (units - 1) * frame_length_;
    GaplessTrim trim{0, decoded};
    if (!adts_) {
        const TrackTiming t = track_timing(mp4.track, decoder_rate_);
        trim = gapless_trim(decoded, frame_length_, t.priming, t.duration);
        // Timing that leaves no music at all is not believed.
        if (trim.length == 0) trim = GaplessTrim{0, decoded};
    }
    skip_ = trim.skip;
    music_length_ = trim.length;
    length_ = music_length_;
    // A converter is made only when its output rate differs from the decoder's rate; length_ is
    // then counted in the converter's output frames.
    if (PcmConverter::output_rate_for(decoder_rate_) != decoder_rate_) {
        converter_ = std::make_unique<PcmConverter>(channels_, decoder_rate_);
        if (!converter_->ok()) {
            failure_ = OpenFailure::unsupported;
            return;
        }
        length_ = rescale(static_cast<uint64_t>(music_length_),
                          static_cast<uint32_t>(decoder_rate_), converter_->out_rate());
    }
    // Without a declared bitrate, it is derived from the unit bytes: 40,000 bytes over 100 units
    // of 1024 frames at 44100 Hz give 40000 × 8 × 44100 / 102400 = 137812 bits per second.
    if (bitrate_ == 0 && decoded > 0) {
        int64_t bytes = 0;
        for (const AccessUnit& u : units_) bytes += u.size;
        bitrate_ = static_cast<int32_t>(bytes * 8 * decoder_rate_ / (units * frame_length_));
    }
    if (length_ <= 0) {
        failure_ = OpenFailure::damaged;
        return;
    }
    failure_ = OpenFailure::none;
    // Leaves the decoder set at the first frame of the music.
    seek_music(0);
}

FileReaderAac::~FileReaderAac() = default;

OpenFailure FileReaderAac::open_mp4(const Mp4AudioTrack& track) {
    decoder_config_ = track.decoder_config;
    units_ = track.samples;
    declared_channels_ = track.config.channels;
    bitrate_ = static_cast<int32_t>(std::min<uint32_t>(track.average_bitrate, INT32_MAX));
    return OpenFailure::none;
}

OpenFailure FileReaderAac::open_adts() {
    AdtsIndex index;
    if (!index.build(file_)) return OpenFailure::not_audio;
    const AdtsHeader& h = index.stream();
    // Several raw blocks to a frame, and the scalable sample rate profile,
    // are beyond the decoder library.
    if (h.raw_blocks != 1 || (h.mpeg_version == 4 && h.profile == 2))
        return OpenFailure::unsupported;
    adts_ = true;
    units_ = index.frames();
    declared_channels_ = h.channels;
    return OpenFailure::none;
}

bool FileReaderAac::init_decoder() {
    if (adts_) {
        // An ADTS stream is initialised from its first frame's header, which unit_bytes reads from
        // the file.
        const uint8_t* header = unit_bytes(units_[0]);
        return header && faad_.init_adts(header, units_[0].size, upsample_);
    }
    return faad_.init_config(decoder_config_.data(), decoder_config_.size(), upsample_);
}

// Decodes the first two units to learn what the library makes of the stream.
// The library doubles the rate of every stream of 24 kHz or less in case it
// carries spectral band replication without announcing it; one that turns out
// not to is decoded again at its own rate.
OpenFailure FileReaderAac::start_decoder() {
    if (units_.size() < 2) return OpenFailure::damaged;
    for (const bool upsample : {true, false}) {
        upsample_ = upsample;
        if (!init_decoder()) return OpenFailure::damaged;
        FaadDecoder::Frame first, second;
        if (const uint8_t* b = unit_bytes(units_[0]))
            first = faad_.decode(b, units_[0].size);
        else
            first.error = true;
        if (first.error) return OpenFailure::damaged;
        if (const uint8_t* b = unit_bytes(units_[1]))
            second = faad_.decode(b, units_[1].size);
        else
            second.error = true;
        if (second.error || second.channels < 1 || second.channels > 2 || second.values == 0 ||
            second.values % second.channels != 0 || second.sample_rate <= 0)
            return OpenFailure::damaged;
        // The library doubled the rate without finding spectral band replication, so the stream is
        // tried again without upsampling.
        if (upsample && (first.upsampled_without_sbr || second.upsampled_without_sbr)) continue;
        decoder_rate_ = second.sample_rate;
        decoder_channels_ = second.channels;
        // Frames per channel come from the second unit, since the first unit's output is held
        // back: 2048 values in stereo give 1024.
        frame_length_ = static_cast<int64_t>(second.values) / second.channels;
        if (frame_length_ > 4096) return OpenFailure::damaged;
        // A stream declared mono that the decoder widens to stereo, without parametric stereo, is
        // read back as mono; as_block keeps one channel.
        const bool widened = declared_channels_ == 1 && decoder_channels_ == 2 &&
                             !first.parametric_stereo && !second.parametric_stereo;
        channels_ = widened ? 1 : decoder_channels_;
        // Initialised again so that decoding restarts from the first unit with the upsampling
        // chosen.
        return init_decoder() ? OpenFailure::none : OpenFailure::damaged;
    }
    return OpenFailure::damaged;
}

const uint8_t* FileReaderAac::unit_bytes(const AccessUnit& unit) {
    const uint64_t end = uint64_t{unit.offset} + unit.size;
    // The window is read again only when the unit does not lie wholly inside it; units read in
    // order mostly fall in the same 64 KiB.
    if (unit.offset < window_start_ || end > uint64_t{window_start_} + window_length_) {
        window_.resize(std::max(kWindowBytes, unit.size));
        window_length_ = 0;
        if (!file_.seek_to(unit.offset)) return nullptr;
        window_start_ = unit.offset;
        window_length_ = file_.read(window_.data(), static_cast<uint32_t>(window_.size()));
        if (window_length_ < unit.size) return nullptr;
    }
    // The unit is copied into its own buffer with kUnitPadding zero bytes behind it, so the bytes
    // the library sees past the unit's end are zeros, not the next unit.
    unit_.resize(unit.size + kUnitPadding);
    std::memcpy(unit_.data(), window_.data() + (unit.offset - window_start_), unit.size);
    std::memset(unit_.data() + unit.size, 0, kUnitPadding);
    return unit_.data();
}

void FileReaderAac::seek_music(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, music_length_);
    // Unit k gives the decoder frames from (k - 1) frame lengths on; the one
    // before it is decoded too, for the overlap, and its output dropped.
    const int64_t target = skip_ + frame;
    // With skip 2048, frame 1000 and a frame length of 1024: target 3048 and preroll 2, so
    // decoding resumes at unit 2, whose output counts from frame 1024, and decode_music() drops
    // everything before 3048.
    const int64_t preroll = target / frame_length_;
    // From the first unit on, a fresh decoder repeats the first decode
    // exactly; a jump elsewhere cannot repeat the noise the decoder made up
    // for noise-coded bands on the way there (its generator runs on), which
    // differs by a few steps of the least bit.
    if (preroll == 0)
        init_decoder();
    else
        faad_.post_seek_reset(preroll);
    next_unit_ = preroll;
    output_at_ = std::max<int64_t>(preroll - 1, 0) * frame_length_;
    music_at_ = frame;
    failed_units_ = 0;
    ended_ = false;
}

Block FileReaderAac::as_block(const int16_t* samples, int64_t count, int32_t channels) const {
    // Only a block with the decoder's channel count is narrowed to channels_; converter output
    // already has channels_ channels.
    const int32_t out_channels = channels == decoder_channels_ ? channels_ : channels;
    Buffer pcm(static_cast<size_t>(count) * out_channels * 2);
    auto* out = reinterpret_cast<int16_t*>(pcm.writable_data());
    if (out_channels == channels) {
        std::memcpy(out, samples, pcm.length());
    } else {
        for (int64_t i = 0; i < count; ++i) out[i] = samples[i * channels];  // widened mono
    }
    Block block;
    block.data = pcm;
    block.channels = out_channels;
    block.bits_per_sample = 16;
    block.sample_rate = decoder_rate_;
    return block;
}

Block FileReaderAac::decode_music() {
    // Stands in for a failed unit: two channels of the largest frame length that start-up accepts.
    static const std::vector<int16_t> silence(2 * 4096, 0);
    while (!ended_ && music_at_ < music_length_) {
        if (next_unit_ >= static_cast<int64_t>(units_.size())) break;
        const int64_t unit = next_unit_++;
        const uint8_t* bytes = unit_bytes(units_[static_cast<size_t>(unit)]);
        FaadDecoder::Frame f;
        if (bytes) f = faad_.decode(bytes, units_[static_cast<size_t>(unit)].size);
        const int64_t values = static_cast<int64_t>(f.values);
        const bool good = bytes && !f.error && f.channels == decoder_channels_ &&
                          f.sample_rate == decoder_rate_ && values <= 2 * 4096 &&
                          values % decoder_channels_ == 0;
        const int16_t* samples = good ? f.samples : silence.data();
        // A failed unit still advances the output by one frame length of silence, which keeps
        // later units on their timeline; more than kMaxFailedUnits failures in a row end the data.
        int64_t count = good ? values / decoder_channels_ : frame_length_;
        if (good) {
            failed_units_ = 0;
        } else if (++failed_units_ > kMaxFailedUnits) {
            break;
        }
        if (!good && unit == 0) count = 0;  // its output is kept back anyway
        const int64_t begin = output_at_;
        output_at_ += count;
        // Only the part of this unit's output inside the music span is returned: output 1024 to
        // 2047 with the music at 1500 gives 548 frames from offset 476.
        const int64_t lo = std::max(begin, skip_ + music_at_);
        const int64_t hi = std::min(output_at_, skip_ + music_length_);
        // Output wholly before the skip, or past the end, is dropped and the next unit decoded.
        if (hi <= lo) continue;
        music_at_ += hi - lo;
        return as_block(samples + (lo - begin) * decoder_channels_, hi - lo, decoder_channels_);
    }
    ended_ = true;
    return Block{};
}

Block FileReaderAac::convert(const Block& music) {
    std::vector<int16_t> out;
    std::vector<float> in;
    Block next = music;
    // Units are fed in until the converter yields something; once decoding ends the converter is
    // flushed, and flushed_ prevents a second flush.
    while (out.empty()) {
        if (next.empty()) {
            if (flushed_) return Block{};
            converter_->flush(out);
            flushed_ = true;
            break;
        }
        const auto* s = reinterpret_cast<const int16_t*>(next.data.data());
        in.resize(next.length() / 2);
        // 16-bit values become floats from -1 to just under 1 for the converter.
        for (size_t i = 0; i < in.size(); ++i) in[i] = s[i] / 32768.0f;
        converter_->push(in.data(), frames(next), out);
        if (out.empty()) next = decode_music();
    }
    if (out.empty()) return Block{};
    Block block = as_block(out.data(), static_cast<int64_t>(out.size()) / channels_, channels_);
    block.sample_rate = converter_->out_rate();
    return block;
}

bool FileReaderAac::is_open() const {
    Guard g(lock_);
    return failure_ == OpenFailure::none;
}

OpenFailure FileReaderAac::open_failure() const {
    Guard g(lock_);
    return failure_;
}

bool FileReaderAac::at_end() const {
    Guard g(lock_);
    if (failure_ != OpenFailure::none || position_ >= length_) return true;
    const bool decoded = ended_ || music_at_ >= music_length_;
    // At the end only when nothing is pending, decoding has finished and any converter has been
    // flushed.
    return pending_.empty() && decoded && (!converter_ || flushed_);
}

int32_t FileReaderAac::channels() const {
    Guard g(lock_);
    // is_open() locks again, which the recursive mutex allows.
    return is_open() ? channels_ : 0;
}

int32_t FileReaderAac::sample_rate() const {
    Guard g(lock_);
    if (!is_open()) return 0;
    return converter_ ? converter_->out_rate() : decoder_rate_;
}

int32_t FileReaderAac::bitrate() const {
    Guard g(lock_);
    return is_open() ? bitrate_ : 0;
}

int64_t FileReaderAac::units_from_seconds(double seconds) const {
    Guard g(lock_);
    // Units are output frames, so the converter's rate counts when there is one; the product is
    // truncated.
    return static_cast<int64_t>(sample_rate() * seconds);
}

double FileReaderAac::seconds_from_units(int64_t units) const {
    Guard g(lock_);
    const int32_t rate = sample_rate();
    return rate == 0 ? 0 : static_cast<double>(units) / rate;
}

int64_t FileReaderAac::length() const {
    Guard g(lock_);
    return is_open() ? length_ : 0;
}

int64_t FileReaderAac::position() const {
    Guard g(lock_);
    return position_;
}

void FileReaderAac::seek(int64_t units) {
    Guard g(lock_);
    if (!is_open()) return;
    position_ = std::clamp<int64_t>(units, 0, length_);
    pending_ = Block{};
    if (converter_) {
        converter_->reset();
        flushed_ = false;
        // The converter is reset so that no audio from before the jump comes out, and the output
        // position is rescaled to decoder frames to find the music frame.
        seek_music(rescale(static_cast<uint64_t>(position_),
                           static_cast<uint32_t>(converter_->out_rate()), decoder_rate_));
    } else {
        seek_music(position_);
    }
}

Block FileReaderAac::pull(int32_t n) {
    Guard g(lock_);
    if (!is_open() || n <= 0 || position_ >= length_) return Block{};
    if (pending_.empty()) {
        pending_ = converter_ ? convert(decode_music()) : decode_music();
        if (pending_.empty()) return Block{};
    }
    const int64_t take =
        std::min<int64_t>({n, kMaxPullFrames, frames(pending_), length_ - position_});
    const size_t bytes = static_cast<size_t>(take) * pending_.channels * 2;
    Block out = pending_;
    out.data = pending_.data.slice(0, bytes);
    // The rest stays pending for the next pull.
    pending_.data = pending_.data.slice(bytes, pending_.length() - bytes);
    // Frames a converter gave beyond the length are not music.
    if (position_ + take >= length_) pending_ = Block{};
    position_ += take;
    return out;
}

int32_t FileReaderAac::pull_count(int64_t remaining) const {
    // Caps a remaining count at kMaxPullFrames for one pull.
    return static_cast<int32_t>(std::min<int64_t>(remaining, kMaxPullFrames));
}

}  // namespace audio
