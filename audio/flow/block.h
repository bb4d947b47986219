#pragma once
// Block: the unit passed between audio stages, a Buffer with a small format
// descriptor. What the fields mean depends on the producer:
//
//   producer                 channels            bits_per_sample   sample_rate
//   PCM (readers, stages)    1 or 2 (or more)    8 unsigned,       frames/second
//                                                16 signed LE
//   MP3 encoder output       valid byte count    0                 0
//   MP3 file reader frames   frame length        0                 0
//   ADPCM blocks             file's channels     4                 file's rate
//
// ADPCM blocks also carry block_align, the compressed block size in bytes; it
// is 0 for everything else.
//
// An empty block (no bytes) means "no data": the end of the stream or a failed
// producer. Producers leave its other fields 0.
#include <cstdint>

#include "audio/flow/buffer.h"

namespace audio {

struct Block {
    Buffer data;
    int32_t channels = 0;
    int32_t bits_per_sample = 0;
    int32_t sample_rate = 0;
    int32_t block_align = 0;

    size_t length() const { return data.length(); }
    bool empty() const { return data.empty(); }
};

// Whole sample frames in a PCM block: length / (channels * bytes per sample).
// 0 for an empty block or a block whose format fields give no frame size.
int64_t frames(const Block& block);

}  // namespace audio
