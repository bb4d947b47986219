/*
 * Encodes pushed 16-bit PCM blocks into MP3 through a LameEncoder. It gathers interleaved samples
 * in a one-frame array and, for stereo, splits them into left and right arrays for each encoder
 * call. Every encoder result leaves through send_output(), which counts the bytes and, when an
 * Info frame is wanted, keeps a running CRC of them. send_info_space() reserves the tag's space
 * right after the encoder opens, and info_frame() combines the counts with the encoder's figures
 * after flush_encoder(). All public calls take the stage's recursive lock.
 */
#include "audio/encoder/encoder_mp3.h"

#include <bit>
#include <cstring>

#include "audio/encoder/lame_tag_frame.h"

namespace audio {

static_assert(std::endian::native == std::endian::little,
              "PCM blocks hold little-endian samples and are read in place");

EncoderMp3::EncoderMp3(int32_t bitrate, bool info_frame)
    : bitrate_(bitrate), info_frame_(info_frame) {}

Block EncoderMp3::pull(int32_t) {
    return Block{};
}

int32_t EncoderMp3::out_sample_rate() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return encoder_.out_sample_rate();
}

void EncoderMp3::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // Only 16-bit PCM is encoded; the conversion filter delivers nothing else,
    // and reading other depths as 16-bit samples would only make noise.
    if (block.empty() || block.sample_rate <= 0 || block.bits_per_sample != 16) return;
    if (block.channels != 1 && block.channels != 2) return;

    if (block.channels != channels_ || block.sample_rate != sample_rate_) {
        // A format change after encoding began makes the Info frame unusable, since one delay and
        // padding cannot describe two streams.
        if (encoder_.is_open()) info_valid_ = false;
        encoder_.close();
        channels_ = block.channels;
        sample_rate_ = block.sample_rate;
    }
    if (!encoder_.is_open()) {
        // Any bytes still pending were laid out for the old format, so they are dropped with the
        // old encoder.
        pending_ = 0;
        if (!encoder_.open(sample_rate_, channels_, bitrate_ / 1000)) return;
        send_info_space();
    }
    // The bytes in one whole frame, e.g. 1152 samples x 2 channels x 2 bytes = 4608, which is
    // exactly the accumulation buffer's size; anything larger is refused.
    const uint32_t frame_bytes = static_cast<uint32_t>(encoder_.frame_size()) * channels_ * 2;
    if (frame_bytes == 0 || frame_bytes > sizeof accumulation_) return;

    auto* pending_bytes = reinterpret_cast<uint8_t*>(accumulation_);
    const uint8_t* data = block.data.data();
    const size_t length = block.length();
    // A block that fits the free space is only copied, even when it fills the frame exactly; the
    // encoding waits for more data.
    if (frame_bytes - pending_ >= length) {
        std::memcpy(pending_bytes + pending_, data, length);
        pending_ += static_cast<uint32_t>(length);
        return;
    }
    size_t consumed = 0;
    do {
        const uint32_t take = frame_bytes - pending_;
        std::memcpy(pending_bytes + pending_, data + consumed, take);
        consumed += take;
        pending_ = 0;
        encode_pending(encoder_.frame_size());
    } while (consumed + frame_bytes < length);
    pending_ = static_cast<uint32_t>(length - consumed);
    std::memcpy(pending_bytes, data + consumed, pending_);
}

void EncoderMp3::flush_encoder() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (!encoder_.is_open()) return;
    // The last partial frame: the library pads what it is given with silence
    // to a whole frame when it flushes, so the ringtone keeps its end.
    const int32_t samples = static_cast<int32_t>(pending_ / (2 * channels_));
    pending_ = 0;
    if (samples > 0) encode_pending(samples);
    send_output(encoder_.flush(output_, sizeof output_));
}

void EncoderMp3::send_info_space() {
    if (!info_frame_ || info_sent_) return;
    LameTagFacts facts;
    facts.sample_rate = encoder_.out_sample_rate();
    facts.channels = channels_;
    facts.kbps = bitrate_ / 1000;
    const std::vector<uint8_t> space = make_lame_tag_frame(facts);
    if (space.empty()) {
        info_valid_ = false;
        return;
    }
    info_sent_ = true;
    Block out;
    out.data = Buffer(space.data(), space.size());
    // The byte count travels in channels, which is the field the writer reads it from.
    out.channels = static_cast<int32_t>(space.size());
    send(*this, out);
}

std::vector<uint8_t> EncoderMp3::info_frame() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (!info_sent_ || !info_valid_ || !encoder_.is_open() || audio_bytes_ == 0) return {};
    LameTagFacts facts;
    facts.sample_rate = encoder_.out_sample_rate();
    facts.channels = channels_;
    facts.kbps = bitrate_ / 1000;
    facts.frames = encoder_.frames_encoded();
    facts.audio_bytes = audio_bytes_;
    facts.delay = encoder_.encoder_delay();
    // What the frames hold beyond the delay and the samples given.
    const int64_t padding = facts.frames * encoder_.frame_size() - facts.delay - samples_in_;
    // The tag holds the padding in 12 bits, so anything outside 0 .. 4095 gives no frame.
    if (padding < 0 || padding > 4095) return {};
    facts.padding = static_cast<int32_t>(padding);
    facts.lowpass_hz = encoder_.lowpass_hz();
    facts.quality = encoder_.quality_figure();
    facts.music_crc = music_crc_;
    return make_lame_tag_frame(facts);
}

int64_t EncoderMp3::audio_bytes() const {
    std::lock_guard<std::recursive_mutex> guard(lock());
    return audio_bytes_;
}

void EncoderMp3::encode_pending(int32_t samples) {
    samples_in_ += samples;
    const int16_t* left = accumulation_;
    const int16_t* right = nullptr;  // one channel: the library reads only the left
    if (channels_ == 2) {
        for (int32_t i = 0; i < samples; ++i) {
            left_[i] = accumulation_[2 * i];
            right_[i] = accumulation_[2 * i + 1];
        }
        left = left_;
        right = right_;
    }
    send_output(encoder_.encode(left, right, samples, output_, sizeof output_));
}

void EncoderMp3::send_output(int count) {
    if (count < 0) return;  // an encoder error sends nothing
    Block out;
    if (count > 0) {
        out.data = Buffer(output_, static_cast<size_t>(count));
        out.channels = count;
        audio_bytes_ += count;
        // Only audio bytes enter the CRC; the Info space goes out through send() directly and is
        // not included.
        if (info_frame_) music_crc_ = crc16_update(music_crc_, output_, static_cast<size_t>(count));
    }
    send(*this, out);
}

}  // namespace audio
