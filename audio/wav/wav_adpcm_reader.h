#pragma once
// WavAdpcmReader: Microsoft ADPCM in WAV (format tag 2), format name "ADPCM".
// Accepts 1 or 2 channels, 4 bits per sample and the standard list of exactly
// 7 coefficient pairs; hands out whole blocks for DecoderAdpcm, with the
// file's channels, 4 bits, rate and block alignment.
#include <vector>

#include "audio/wav/wav_block_reader.h"

namespace audio {

struct AdpcmFormat : WavBlockFormat {
    uint16_t coefficient_count = 0;
    std::vector<int16_t> coefficients;  // count pairs, coef1 then coef2

    bool read_extension(platform::InputStream& file, uint32_t& bytes_read) override;
    bool read_chunks(platform::InputStream& file) override;
};

class WavAdpcmReader : public WavBlockReader {
public:
    explicit WavAdpcmReader(const std::u16string& path);

protected:
    void describe(Block& block) const override;
};

}  // namespace audio
