// The decoder stages fed arbitrary blocks: the first byte picks the stage
// (ADPCM, GSM or MP3), the next four the block's format fields for ADPCM; the
// rest is the block. Blocks come in pieces, so stage state carries over.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "audio/mp3/decoder_mp3.h"
#include "audio/wav/decoder_adpcm.h"
#include "audio/wav/decoder_gsm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    audio::DecoderAdpcm adpcm;
    audio::DecoderGsm gsm;
    audio::DecoderMp3 mp3;
    audio::DecoderStage* stages[] = {&adpcm, &gsm, &mp3};
    audio::DecoderStage& stage = *stages[data[0] % 3];

    audio::Block in;
    in.channels = data[1] % 4;
    in.bits_per_sample = data[2] % 9;
    in.block_align = data[3] | (data[4] & 0x0F) << 8;
    in.sample_rate = 8000;
    data += 5;
    size -= 5;
    // Up to four pieces, so the stages see several blocks in a row.
    const size_t piece = size / 4 + 1;
    for (size_t at = 0; at < size; at += piece) {
        in.data = audio::Buffer(data + at, std::min(piece, size - at));
        const audio::Block out = stage.decode(in);
        if (!out.empty()) (void)out.data.data()[out.length() - 1];
    }
    return 0;
}
