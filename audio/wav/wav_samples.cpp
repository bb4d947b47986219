/*
 * Expands G.711 codes to 16-bit linear values and turns raw little-endian WAV samples into floats,
 * one sample at a time, per codec.
 */
#include "audio/wav/wav_samples.h"

#include <bit>
#include <cmath>

namespace audio {

namespace wav_samples {

int16_t alaw_to_int16(uint8_t code) {
    const int32_t a = code ^ 0x55;
    const int32_t segment = (a & 0x70) >> 4;
    int32_t magnitude = (a & 0x0F) << 4;
    // Code 0xD5 gives a = 0x80, segment 0 and magnitude 8, and the set top bit keeps it positive:
    // 8.
    magnitude += segment == 0 ? 8 : 0x108;
    if (segment > 1) magnitude <<= segment - 1;
    return static_cast<int16_t>((a & 0x80) ? magnitude : -magnitude);
}

int16_t mulaw_to_int16(uint8_t code) {
    const int32_t u = ~code & 0xFF;
    const int32_t magnitude = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
    // Code 0xFF gives u = 0 and 0x84 - 0x84 = 0. Code 0x00 gives (120 + 132) << 7 = 32256, and the
    // set top bit makes 132 - 32256 = -32124.
    return static_cast<int16_t>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

namespace {

uint32_t u32_at(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// An integer sample of `width` bytes placed at the top of an int32.
int32_t int_at(const uint8_t* p, int32_t width) {
    uint32_t v = 0;
    // A 16-bit sample with bytes 00 80 lands at shifts 16 and 24, giving 0x80000000, which the
    // caller divides to -1.0.
    for (int32_t b = 0; b < width; ++b) v |= uint32_t{p[b]} << (8 * (4 - width + b));
    return static_cast<int32_t>(v);
}

float finite_or_silence(double v) {
    // Only NaN becomes 0.0f; every other double is narrowed to float as it is.
    return std::isnan(v) ? 0.0f : static_cast<float>(v);
}

}  // namespace

void to_float(WavCodec codec, int32_t width, const uint8_t* in, size_t count, float* out) {
    const size_t step = static_cast<size_t>(width);
    for (size_t i = 0; i < count; ++i, in += step) {
        switch (codec) {
            case WavCodec::pcm:
                // 8-bit PCM is unsigned around 128, so 0 gives -1.0 and 255 gives 0.9921875.
                out[i] = width == 1 ? (static_cast<int32_t>(in[0]) - 128) / 128.0f
                                    : static_cast<float>(int_at(in, width) / 2147483648.0);
                break;
            case WavCodec::ieee_float:
                out[i] = width == 4 ? finite_or_silence(std::bit_cast<float>(u32_at(in)))
                                    : finite_or_silence(std::bit_cast<double>(
                                          uint64_t{u32_at(in + 4)} << 32 | u32_at(in)));
                break;
            case WavCodec::alaw:
                out[i] = alaw_to_int16(in[0]) / 32768.0f;
                break;
            case WavCodec::mulaw:
                out[i] = mulaw_to_int16(in[0]) / 32768.0f;
                break;
            // Any other codec yields 0.0f for each sample, while the input still advances by
            // width.
            default:
                out[i] = 0.0f;
                break;
        }
    }
}

}  // namespace wav_samples

}  // namespace audio
