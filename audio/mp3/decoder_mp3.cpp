#include "audio/mp3/decoder_mp3.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "audio/mp3/frame_header_mp3.h"

namespace audio {

// PCM blocks are little-endian; samples are written in the machine's order.
static_assert(std::endian::native == std::endian::little);

namespace {

bool known_rate(int rate) {
    switch (rate) {
        case 8000:
        case 11025:
        case 12000:
        case 16000:
        case 22050:
        case 24000:
        case 32000:
        case 44100:
        case 48000:
            return true;
        default:
            return false;
    }
}

}  // namespace

void mad_to_s16(const int32_t* in, int length, int16_t* out, int stride) {
    constexpr int32_t kOne = 1 << 28;
    constexpr int32_t kMask = ~((1 << 13) - 1);
    int32_t carry = 0;  // 0 .. 2^13 - 1, so the sum below cannot overflow
    for (int i = 0; i < length; ++i) {
        const int32_t x = std::clamp(in[i], -kOne - kOne, kOne + kOne);
        const int32_t y = std::clamp(x + carry, -kOne, kOne - 1);
        const int32_t q = y & kMask;
        out[i * stride] = static_cast<int16_t>(q >> 13);
        // Only the rounding error is fed forward; what clipping cut off is
        // gone, so a long loud passage cannot build up an ever larger carry.
        carry = y - q;
    }
}

DecoderMp3::DecoderMp3() : mad_(std::make_unique<MadDecoder>()) {}
DecoderMp3::~DecoderMp3() = default;

void DecoderMp3::reset() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    mad_ = std::make_unique<MadDecoder>();
}

Block DecoderMp3::decode(const Block& in) {
    FrameHeaderMp3 h;
    const size_t size = in.length();
    if (size < 4 || !h.parse(in.data.data()) || !known_rate(h.sample_rate)) return Block{};
    const size_t frame = static_cast<size_t>(h.frame_length);
    if (size < frame) return Block{};  // cut short at the end of the file
    if (FrameHeaderMp3::is_info_frame(in.data.data(), static_cast<uint32_t>(size))) return Block{};

    const uint8_t* bytes = in.data.data();
    size_t available = size;
    if (size < frame + MadDecoder::kGuardBytes) {
        padded_.assign(frame + MadDecoder::kGuardBytes, 0);
        std::memcpy(padded_.data(), bytes, frame);
        bytes = padded_.data();
        available = padded_.size();
    }
    if (!mad_->decode(bytes, available)) return Block{};

    const int length = mad_->length();
    const int channels = mad_->channels();
    if (length > h.samples || channels != h.channels) return Block{};

    Block out;
    out.data = Buffer(static_cast<size_t>(h.samples) * h.channels * 2);
    if (length < h.samples) out.data.fill(0);
    auto* pcm = reinterpret_cast<int16_t*>(out.data.writable_data());
    for (int c = 0; c < channels; ++c) mad_to_s16(mad_->samples(c), length, pcm + c, channels);
    out.channels = h.channels;
    out.bits_per_sample = 16;
    out.sample_rate = h.sample_rate;
    return out;
}

}  // namespace audio
