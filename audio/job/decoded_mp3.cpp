/*
 * Keeps the encoder's MP3 bytes and decodes each frame once all its bytes are present, so the
 * decoding keeps pace with the encoding. on_data() and finish() both call decode() under the
 * sink's lock, and a frame still arriving in pieces waits for a later call.
 */
#include "audio/job/decoded_mp3.h"

#include <algorithm>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mpg123/mpg123_decoder.h"

namespace audio {

DecodedMp3::DecodedMp3() : decoder_(std::make_unique<Mpg123Decoder>()) {}

DecodedMp3::~DecodedMp3() = default;

void DecodedMp3::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    // The byte count comes in the block's channels field; it is clamped at zero and to the block's
    // length so the copy stays inside the block.
    const size_t n = std::min<size_t>(size_t(std::max(block.channels, 0)), block.length());
    bytes_.insert(bytes_.end(), block.data.data(), block.data.data() + n);
    decode();
}

void DecodedMp3::finish() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    decode();
}

void DecodedMp3::decode() {
    FrameHeaderMp3 header;
    while (!broken_ && decoded_ + 4 <= bytes_.size()) {
        if (!header.parse(&bytes_[decoded_]) || header.frame_length <= 0) {
            // Once a header fails to parse, no later call decodes anything, because frame
            // boundaries past that point cannot be found.
            broken_ = true;
            return;
        }
        const size_t length = size_t(header.frame_length);
        if (decoded_ + length > bytes_.size()) return;  // the rest comes later
        // Room for the samples of the whole frames at hand, at once (and
        // growing by half at least, as the bytes come in pieces).
        const size_t needed =
            pcm_.size() + (bytes_.size() - decoded_) / length * size_t(std::max(header.samples, 0));
        // For example, 1000 pending bytes in 100-byte frames of 1152 samples reserve room for
        // 11520 more samples at once.
        if (needed > pcm_.capacity()) pcm_.reserve(std::max(needed, pcm_.capacity() * 3 / 2));
        if (decoder_->decode_mixed(&bytes_[decoded_], length)) {
            const int16_t* s = decoder_->samples();
            const size_t at = pcm_.size();
            pcm_.resize(at + size_t(std::max(decoder_->length(), 0)));
            for (size_t i = at; i < pcm_.size(); ++i)
                pcm_[i] = static_cast<float>(s[i - at] * (1.0 / 32768));
        } else {
            // A frame the decoder rejects still adds its length in zeros, so every later frame
            // keeps its place in time.
            pcm_.insert(pcm_.end(), size_t(header.samples), 0.0f);
        }
        decoded_ += length;
    }
}

}  // namespace audio
