#pragma once
// WavPcmReader: uncompressed PCM from a WAV file (format tag 1), format name
// "PCM". Units are bytes of the data chunk; its port delivers PCM blocks of the
// file's own channels, depth and rate (8-bit samples unsigned, 16-bit signed),
// passed on as they are.
#include "audio/wav/wav_reader.h"

namespace audio {

class WavPcmReader : public WavReader {
public:
    explicit WavPcmReader(const std::u16string& path);

    // The data chunk's size, cut to the bytes the file really holds; all the
    // bytes behind the chunk header when the size field is 0 or negative.
    int64_t length() const override;
    // Bytes of data before the file position.
    int64_t position() const override;
    // Rounds down to whole frames and keeps within 0 .. file size.
    void seek(int64_t bytes) override;
    // (whole frames in `seconds`) x block alignment.
    int64_t units_from_seconds(double seconds) const override;
    double seconds_from_units(int64_t bytes) const override;
    // At most n frames from the position; an empty block at the end. A read
    // that comes up short marks the reader as no longer open.
    Block pull(int32_t n) override;

protected:
    // Pumping pulls up to 5000 frames at a time until the bytes have passed.
    int32_t pull_count(int64_t remaining_bytes) const override;
    int64_t units_of(const Block& block) const override { return block.length(); }

private:
    // The file's size at opening and the file offset, kept here so that the
    // position queries of every pump step cost no system call.
    int64_t file_size_ = 0;
    int64_t offset_ = 0;
};

}  // namespace audio
