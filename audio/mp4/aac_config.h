#pragma once
// AacConfig: what the AudioSpecificConfig of MPEG-4 audio tells an AAC
// decoder (object type, rate, channels, and whether spectral band
// replication or parametric stereo is signalled explicitly). Not named
// AudioSpecificConfig: the decoder library's header defines that as a macro.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace audio {

// Object types of MPEG-4 audio that matter here.
enum AacObjectType : int {
    aac_main = 1,
    aac_lc = 2,
    aac_ltp = 4,
    aac_sbr = 5,
    aac_er_lc = 17,
    aac_er_ltp = 19,
    aac_ld = 23,
    aac_ps = 29,
};

struct AacConfig {
    int object_type = 0;  // the object type of the core (after SBR/PS)
    int sample_rate = 0;  // of the core
    int channels = 0;     // channel configuration: 0 means a program config element
    int output_rate = 0;  // the rate after SBR, or the core rate without it
    bool sbr = false;     // explicitly signalled
    bool ps = false;      // explicitly signalled
};

// The rate of a sampling frequency index (0 for reserved ones).
int aac_sample_rate(int index);

// Nothing when the bytes are cut short or name a reserved rate.
std::optional<AacConfig> parse_aac_config(const uint8_t* bytes, size_t size);

// Whether the decoder library reads this object type (AAC Main, LC, LTP, the
// error-resilient LC, LTP and low-delay types). Lossless (ALS), the unified
// speech and audio coder and the rest are not AAC to it.
bool aac_object_type_decodable(int object_type);

}  // namespace audio
