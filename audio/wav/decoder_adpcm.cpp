/*
 * Decodes a block of whole Microsoft ADPCM blocks into interleaved 16-bit PCM, one block of
 * block_align bytes at a time, each into its own run of spb frames.
 */
#include "audio/wav/decoder_adpcm.h"

#include <bit>

#include "audio/wav/adpcm_block.h"

namespace audio {

// The PCM is written as int16_t through a byte buffer, so it is little-endian only because the
// host is.
static_assert(std::endian::native == std::endian::little);

Block DecoderAdpcm::decode(const Block& in) {
    const int ch = in.channels;
    const int align = in.block_align;
    const int spb = adpcm::frames_per_block(ch, in.bits_per_sample, align);
    if (spb == 0 || in.empty()) return Block{};
    // Trailing bytes that do not fill a whole block are dropped.
    const size_t blocks = in.length() / static_cast<size_t>(align);
    if (blocks == 0) return Block{};

    Block out;
    out.data = Buffer(blocks * spb * ch * 2);
    out.data.fill(0);
    auto* pcm = reinterpret_cast<int16_t*>(out.data.writable_data());
    const uint8_t* bytes = in.data.data();
    for (size_t i = 0; i < blocks; ++i)
        adpcm::decode_block(bytes + i * align, ch, align, spb, pcm + i * spb * ch);
    out.channels = ch;
    out.bits_per_sample = 16;
    out.sample_rate = in.sample_rate;
    return out;
}

}  // namespace audio
