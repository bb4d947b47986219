#pragma once
// DecoderMp3: the decoder stage behind FileReaderMp3. Each input block starts
// with one MPEG audio frame; its output is that frame as 16-bit PCM, or an
// empty block when the frame cannot be decoded (it is then skipped). The
// encoder's information frame ("Xing", "Info", "VBRI") is no audio and is
// skipped the same way.
#include <memory>
#include <vector>

#include "audio/flow/decoder_stage.h"
#include "audio/mp3/mad_decoder.h"

namespace audio {

class DecoderMp3 : public DecoderStage {
public:
    DecoderMp3();
    ~DecoderMp3() override;

    Block decode(const Block& in) override;
    int32_t input_units(int32_t) override { return 1; }

    // Starts afresh with a new decoder state, as after a seek back in the file:
    // nothing of the frames decoded so far (the layer 3 bit reservoir
    // included) carries over. Pending PCM is kept.
    void reset();

private:
    std::unique_ptr<MadDecoder> mad_;
    std::vector<uint8_t> padded_;  // a frame at the very end of a file, plus guard bytes
};

// Converts `length` fixed-point samples (28 fractional bits) of one channel to
// 16 bits with first-order error feedback, writing every `stride`-th value of
// `out`. Exposed for tests.
void mad_to_s16(const int32_t* in, int length, int16_t* out, int stride);

}  // namespace audio
