/*
 * Builds PCM formats with their derived fields and checks whether a format can be opened.
 */
#include "host/waveout/wave_format.h"

namespace host {

WaveFormat WaveFormat::pcm(int channels, int bits_per_sample, int sample_rate) {
    WaveFormat f;
    f.channels = static_cast<uint16_t>(channels);
    f.bits_per_sample = static_cast<uint16_t>(bits_per_sample);
    f.samples_per_sec = static_cast<uint32_t>(sample_rate);
    // For example 2 channels at 16 bits give 4 bytes per frame, and 44100 Hz then 176400 bytes per
    // second.
    f.block_align = static_cast<uint16_t>(channels * (bits_per_sample / 8));
    f.avg_bytes_per_sec = f.samples_per_sec * f.block_align;
    return f;
}

bool WaveFormat::playable() const {
    const bool depth_ok = bits_per_sample == 8 || bits_per_sample == 16 || bits_per_sample == 24 ||
                          bits_per_sample == 32;
    // The derived fields must match what pcm would compute: 24-bit stereo needs block_align 6.
    return format_tag == WAVE_FORMAT_PCM && (channels == 1 || channels == 2) && depth_ok &&
           samples_per_sec >= 1 && samples_per_sec <= 384000 &&
           block_align == channels * bits_per_sample / 8 &&
           avg_bytes_per_sec == samples_per_sec * block_align;
}

}  // namespace host
