#pragma once
// The ringtone's bitrate, chosen from what the source offers: 64 kbit/s only
// when the source is good enough to deserve it, 32 kbit/s otherwise.
#include <cstdint>
#include <string>

namespace audio {

// Bits per second, 32000 or 64000.
//  - "mp3" sources: 64000 from 128 kbit/s up in stereo, or above 64 kbit/s in mono;
//  - every other format: 64000 from 44100 Hz and 16 bits up.
int32_t target_bitrate(const std::u16string& format_name, int32_t channels, int32_t sample_rate,
                       int32_t bits_per_sample, int32_t source_bitrate);

}  // namespace audio
