/*
 * Picks 64 or 32 kbit/s from the source's quality.
 */
#include "audio/job/bitrate_rules.h"

namespace audio {

int32_t target_bitrate(const std::u16string& format_name, int32_t channels, int32_t sample_rate,
                       int32_t bits_per_sample, int32_t source_bitrate) {
    bool rich;
    if (format_name == u"mp3") {
        // Mono needs strictly more than 64 kbit/s: exactly 64000 gives 32000, while stereo at
        // 128000 gives 64000.
        rich = (channels >= 2 && source_bitrate >= 128000) ||
               (channels == 1 && source_bitrate > 64000);
    } else {
        rich = sample_rate >= 44100 && bits_per_sample >= 16;
    }
    return rich ? 64000 : 32000;
}

}  // namespace audio
