#pragma once
// FilterMono: mixes PCM down to 16-bit mono, measuring the loudest frame as it
// goes and applying a gain once one is set. The conversion job pushes the
// fragment through it twice: first only to measure `peak`, then with `gain`
// set, into the encoder.
//
// Blocks it cannot read (no bytes, no whole frame, no channels, or a depth
// other than 8 or 16 bits) pass through unchanged.
#include "audio/flow/filter.h"
#include "audio/job/fraction.h"

namespace audio {

class FilterMono : public Filter {
public:
    // Without a sink downstream (the measuring pass) a pushed block is only
    // measured: no mixed block is made just to be dropped.
    void on_data(const Block& block) override;
    Block transform(const Block& in) override;

    // The loudest frame so far as a fraction of full scale: the sum of its
    // channels over channels x 32767 (or 32768 when negative). {0, 0} until a
    // frame that is not silent passes.
    Fraction peak;
    // Multiplies every mixed frame when its denominator is not 0.
    Fraction gain;

private:
    // Measures the block and, when out is given, writes its mixed frames there.
    void process(const Block& in, int16_t* out);
};

}  // namespace audio
