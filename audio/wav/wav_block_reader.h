#pragma once
// WavBlockReader: the common part of the WAV readers whose data is compressed
// in blocks of block-alignment bytes (Microsoft ADPCM, GSM 06.10). Units are
// whole blocks; the port hands out whole blocks for the decoder stage behind
// it, and bits_per_sample is 16, what that stage delivers.
//
// The length is the fact chunk's sample count in whole blocks, but never more
// blocks than the data chunk holds, so a bogus fact count cannot promise data
// that is not there.
#include "audio/wav/wav_reader.h"

namespace audio {

// The fields the block formats read behind the basic fmt fields, and the
// sample count of their fact chunk.
struct WavBlockFormat : WavFormat {
    uint16_t extension_size = 0;  // cbSize: read and ignored
    uint16_t samples_per_block = 0;
    uint32_t fact_samples = 0;

    // Finds "fact" and reads its sample count; false when it is missing.
    bool read_fact(platform::InputStream& file);
};

class WavBlockReader : public WavReader {
public:
    int32_t bits_per_sample() const override { return 16; }
    int64_t length() const override;
    int64_t position() const override;
    // Moves the file only when k differs from the current block.
    void seek(int64_t blocks) override;
    int64_t units_from_seconds(double seconds) const override;
    double seconds_from_units(int64_t blocks) const override;
    // At most n whole blocks from the position; empty at the end.
    Block pull(int32_t n) override;

protected:
    // `pump_chunk`: blocks per pull while pumping.
    WavBlockReader(const std::u16string& path, std::unique_ptr<WavBlockFormat> format,
                   int32_t pump_chunk);
    const WavBlockFormat& block_format() const;
    // Sets the descriptor fields of a block handed out.
    virtual void describe(Block& block) const = 0;
    int32_t pull_count(int64_t remaining_blocks) const override;
    int64_t units_of(const Block& block) const override;

private:
    int64_t length_locked() const;

    int32_t pump_chunk_;
    int64_t block_ = 0;  // the next block to hand out
    int64_t data_blocks_ = 0;
};

}  // namespace audio
