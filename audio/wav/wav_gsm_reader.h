#pragma once
// WavGsmReader: GSM 06.10 in WAV with the Microsoft framing (format tag 49),
// format name "GSM". Accepts only mono 8000 Hz with 65-byte blocks of 320
// samples; hands out whole blocks for DecoderGsm.
#include "audio/wav/wav_block_reader.h"

namespace audio {

struct GsmFormat : WavBlockFormat {
    bool read_extension(platform::InputStream& file, uint32_t& bytes_read) override;
    bool read_chunks(platform::InputStream& file) override;
};

class WavGsmReader : public WavBlockReader {
public:
    explicit WavGsmReader(const std::u16string& path);

protected:
    // GSM blocks carry no format fields.
    void describe(Block&) const override {}
};

}  // namespace audio
