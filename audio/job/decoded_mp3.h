#pragma once
// DecodedMp3: the end of an encoding made in memory. It keeps the MP3 bytes
// the encoder sends (their count in a block's `channels`) and decodes each
// whole frame as it comes (libmpg123, mixed to mono: the ringtone is mono),
// so that the ringtone can be judged as a player will hear it before it is
// written, without a second pass over it; behind a BlockHandOff the decoding
// runs beside the encoding. libmpg123 decodes in half the time libmad takes;
// its 16-bit samples stop at full scale, which only ever reads a peak above
// 0 dBFS as 0 dBFS, far over any ceiling judged against.
//
// Frames that do not decode (the bit reservoir not yet filled, the Info
// frame) count as silence. Runs under the sink's lock; finish() after the
// last block decodes the last frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/flow/data_flow.h"

namespace audio {

class Mpg123Decoder;

class DecodedMp3 : public DataSink {
public:
    DecodedMp3();
    ~DecodedMp3() override;

    void on_data(const Block& block) override;
    void finish();

    std::vector<uint8_t>& bytes() { return bytes_; }
    // Decoded samples, full scale +-1, the encoder's and decoder's delay
    // included.
    const std::vector<float>& pcm() const { return pcm_; }

private:
    // Decodes the whole frames from decoded_ on.
    void decode();

    std::unique_ptr<Mpg123Decoder> decoder_;
    std::vector<uint8_t> bytes_;
    size_t decoded_ = 0;   // bytes of whole frames decoded
    bool broken_ = false;  // a header that does not parse: stop there
    std::vector<float> pcm_;
};

}  // namespace audio
