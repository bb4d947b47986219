/*
 * Decodes each whole 65-byte block of the input into 320 mono samples through one GsmDecoder,
 * whose libgsm state carries over from call to call; a leftover partial block is dropped.
 */
#include "audio/wav/decoder_gsm.h"

#include <bit>

namespace audio {

static_assert(std::endian::native == std::endian::little);

Block DecoderGsm::decode(const Block& in) {
    const size_t blocks = in.length() / GsmDecoder::kBlockBytes;
    // A GsmDecoder whose libgsm state could not be created yields an empty block.
    if (blocks == 0 || !gsm_.is_valid()) return Block{};
    Block out;
    out.data = Buffer(blocks * GsmDecoder::kBlockSamples * 2);
    out.data.fill(0);
    auto* pcm = reinterpret_cast<int16_t*>(out.data.writable_data());
    const uint8_t* bytes = in.data.data();
    for (size_t i = 0; i < blocks; ++i)
        gsm_.decode_block(bytes + i * GsmDecoder::kBlockBytes, pcm + i * GsmDecoder::kBlockSamples);
    out.channels = 1;
    out.bits_per_sample = 16;
    out.sample_rate = 8000;
    return out;
}

}  // namespace audio
