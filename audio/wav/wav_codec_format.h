#pragma once
// WavCodecFormat: the header of the WAV files read sample by sample and
// decoded to floats: integer PCM of 1 to 4 bytes a sample, IEEE float of 4 or
// 8 bytes (format tag 3), A-law (6), mu-law (7), IMA ADPCM (0x11), and the
// extensible format (0xFFFE) whose sub-format GUID names PCM, float, A-law or
// mu-law. RF64 / BW64 files and chunks before "fmt " are taken too.
//
// A refusal says why (see WavFormat::failure): another codec, more than 32
// channels, or a rate outside 1000 .. 768000 Hz is unsupported; zero channels,
// a zero rate or sizes that do not fit the codec are damaged.
#include <cstdint>

#include "audio/wav/wav_format.h"

namespace audio {

enum class WavCodec { none, pcm, ieee_float, alaw, mulaw, ima_adpcm };

struct WavCodecFormat : WavFormat {
    static constexpr int32_t kMaxChannels = 32;
    static constexpr uint32_t kMinRate = 1000;
    static constexpr uint32_t kMaxRate = 768000;

    WavCodec codec = WavCodec::none;
    // Bytes of one sample in a frame; 0 for IMA ADPCM. Integer samples wider
    // than their valid bits are taken at the container's width (valid bits
    // stand at the top, the rest is zero).
    int32_t sample_bytes = 0;
    // IMA ADPCM: frames per block of block_align bytes.
    int32_t samples_per_block = 0;
    // The fact chunk's sample count, wherever it stands; 0 without one.
    uint32_t fact_samples = 0;

    bool lenient() const override { return true; }
    bool read_extension(platform::InputStream& file, uint32_t& bytes_read) override;
    bool read_chunks(platform::InputStream& file) override;

private:
    bool read_extensible(platform::InputStream& file, uint32_t& bytes_read, uint16_t& tag);
    bool fits_codec();
    void read_fact(platform::InputStream& file);
};

}  // namespace audio
