/*
 * Parses the head of an MPEG-4 AudioSpecificConfig. A bit reader that flags any read past the end
 * feeds the helpers for the object type and the sampling rate. parse_aac_config() reads the core
 * type, the rate and the channel configuration. When the type is SBR or PS, it also reads the
 * output rate and the core type that follow. The result is judged only after all reads, so one
 * check covers running out of bits and reserved rates.
 */
#include "audio/mp4/aac_config.h"

namespace audio {

namespace {

class BitReader {
public:
    BitReader(const uint8_t* bytes, size_t size) : bytes_(bytes), bits_(size * 8) {}
    uint32_t read(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (at_ >= bits_) {
                ok_ = false;
                // After the first failure every later read also fails and returns 0, so callers
                // check ok() once.
                return 0;
            }
            v = v << 1 | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1);
            ++at_;
        }
        return v;
    }
    bool ok() const { return ok_; }

private:
    const uint8_t* bytes_;
    size_t bits_;
    size_t at_ = 0;
    bool ok_ = true;
};

int object_type(BitReader& bits) {
    const int type = static_cast<int>(bits.read(5));
    // Type 31 escapes to six more bits, offset by 32: 31 followed by 5 gives 37.
    return type == 31 ? 32 + static_cast<int>(bits.read(6)) : type;
}

int sample_rate(BitReader& bits) {
    const int index = static_cast<int>(bits.read(4));
    // Index 15 escapes to an explicit 24-bit rate.
    return index == 15 ? static_cast<int>(bits.read(24)) : aac_sample_rate(index);
}

}  // namespace

int aac_sample_rate(int index) {
    static constexpr int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};
    // Indices 13 and 14 (and 15, when passed here) map to 0, which parse_aac_config rejects.
    return index >= 0 && index < 13 ? kRates[index] : 0;
}

std::optional<AacConfig> parse_aac_config(const uint8_t* bytes, size_t size) {
    BitReader bits(bytes, size);
    AacConfig c;
    c.object_type = object_type(bits);
    c.sample_rate = sample_rate(bits);
    c.channels = static_cast<int>(bits.read(4));
    c.output_rate = c.sample_rate;
    if (c.object_type == aac_sbr || c.object_type == aac_ps) {
        c.sbr = true;
        c.ps = c.object_type == aac_ps;
        c.output_rate = sample_rate(bits);
        // With explicit SBR signalling, the extension's rate comes first, then the real core type;
        // sample_rate stays the core rate.
        c.object_type = object_type(bits);
    }
    if (!bits.ok() || c.sample_rate <= 0 || c.output_rate <= 0) return std::nullopt;
    return c;
}

bool aac_object_type_decodable(int object_type) {
    switch (object_type) {
        case aac_main:
        case aac_lc:
        case aac_ltp:
        case aac_er_lc:
        case aac_er_ltp:
        case aac_ld:
            return true;
        default:
            return false;
    }
}

}  // namespace audio
