#pragma once
// A libgsm decoder state in WAV49 mode: each 65-byte block holds two GSM 06.10
// frames packed as a 33-byte and a 32-byte half, 320 samples in all.
#include <cstdint>

struct gsm_state;

namespace audio {

class GsmDecoder {
public:
    static constexpr int kBlockBytes = 65;
    static constexpr int kBlockSamples = 320;

    GsmDecoder();
    ~GsmDecoder();
    GsmDecoder(const GsmDecoder&) = delete;
    GsmDecoder& operator=(const GsmDecoder&) = delete;

    bool is_valid() const { return state_ != nullptr; }

    // Decodes one block into 320 samples. False when libgsm refuses a half;
    // the samples of that half are then unspecified.
    bool decode_block(const uint8_t* block, int16_t* out);

private:
    gsm_state* state_;
};

}  // namespace audio
