#pragma once
// The PCM format a sound device is opened with: interleaved little-endian
// samples, 8-bit unsigned or 16/24/32-bit signed.
#include <cstdint>

namespace host {

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t format_tag = WAVE_FORMAT_PCM;
    uint16_t channels = 0;
    uint32_t samples_per_sec = 0;
    uint32_t avg_bytes_per_sec = 0;  // samples_per_sec * block_align
    uint16_t block_align = 0;        // channels * bits_per_sample / 8
    uint16_t bits_per_sample = 0;

    // A PCM format with the derived fields filled in.
    static WaveFormat pcm(int channels, int bits_per_sample, int sample_rate);
    // Whether a device can be opened with it: PCM, 1 or 2 channels, 8, 16, 24 or
    // 32 bits, 1 Hz to 384 kHz, and consistent derived fields.
    bool playable() const;
};

inline bool operator==(const WaveFormat& a, const WaveFormat& b) {
    return a.format_tag == b.format_tag && a.channels == b.channels &&
           a.samples_per_sec == b.samples_per_sec && a.avg_bytes_per_sec == b.avg_bytes_per_sec &&
           a.block_align == b.block_align && a.bits_per_sample == b.bits_per_sample;
}

}  // namespace host
