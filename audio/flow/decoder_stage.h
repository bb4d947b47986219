#pragma once
// DecoderStage: turns compressed blocks (ADPCM, GSM, MP3 frames) into PCM.
//
// Push mode: every block received is decoded and sent on at once; nothing is
// kept. Pull mode: pull(n) decodes as much input as it needs and hands out at
// most n frames, keeping the rest in `pending` for the next pull. Pending PCM
// survives a seek of the reader and a reset of the source: it is handed out
// before anything from the new position.
//
// Subclasses own their decoder state (one RAII wrapper per library) and
// implement decode() and input_units(); both run under the stage's lock.
#include "audio/flow/data_flow.h"

namespace audio {

class DecoderStage : public OutputPort, public DataSink {
public:
    Block pull(int32_t n) override;
    void on_data(const Block& block) override;

    // PCM decoded from one input block; an empty block for a damaged or
    // undecodable input, after which pull() simply pulls the next input.
    virtual Block decode(const Block& in) = 0;
    // How many input units to pull upstream to get about `frames` PCM frames.
    virtual int32_t input_units(int32_t frames) = 0;

protected:
    // PCM decoded but not yet handed on (pull mode only).
    Block pending;
};

}  // namespace audio
