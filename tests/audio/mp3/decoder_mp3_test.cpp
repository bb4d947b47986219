#include "audio/mp3/decoder_mp3.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kOne = 1 << 28;

TEST(DecoderMp3, ConversionFeedsTheRoundingErrorForward) {
    // 0.3 LSB each: truncation alone would give 0 every time; with the error
    // fed forward the output adds up to the input (3 LSB less what is still
    // carried at the end).
    const int32_t x = (1 << 13) * 3 / 10;
    std::vector<int32_t> in(10, x);
    std::vector<int16_t> out(10);
    audio::mad_to_s16(in.data(), 10, out.data(), 1);
    int sum = 0;
    for (int16_t v : out) sum += v;
    EXPECT_EQ(sum, 2);
}

TEST(DecoderMp3, ConversionClipsAndWritesInterleaved) {
    const int32_t in[] = {kOne, -kOne, kOne * 7, -kOne * 7, kOne / 2};
    int16_t out[10] = {};
    audio::mad_to_s16(in, 5, out, 2);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[2], -32768);
    EXPECT_EQ(out[4], 32767);
    EXPECT_EQ(out[6], -32768);
    EXPECT_EQ(out[8], 16384);
    for (int i = 1; i < 10; i += 2) EXPECT_EQ(out[i], 0);  // the other channel's slots
}

TEST(DecoderMp3, LongClippedPassageDoesNotCarryIntoQuietSamples) {
    // Overshoot is not fed forward: after many samples far above full scale
    // a quiet sample comes out quiet (and nothing overflows).
    std::vector<int32_t> in(5000, kOne * 7);
    in.push_back(kOne / 4);
    std::vector<int16_t> out(in.size());
    audio::mad_to_s16(in.data(), static_cast<int>(in.size()), out.data(), 1);
    EXPECT_EQ(out.back(), 8192);
}

TEST(DecoderMp3, RefusesBlocksThatAreNoFrames) {
    audio::DecoderMp3 decoder;
    const uint8_t junk[600] = {1, 2, 3};
    audio::Block in;
    in.data = audio::Buffer(junk, sizeof(junk));
    EXPECT_TRUE(decoder.decode(in).empty());
    // A valid header over a frame cut short.
    const uint8_t cut[100] = {0xFF, 0xFB, 0x90, 0x44};
    in.data = audio::Buffer(cut, sizeof(cut));
    EXPECT_TRUE(decoder.decode(in).empty());
    // A whole frame of zeros after the header: libmad may decode it or not, but
    // the block it gives is either empty or exactly one frame.
    std::vector<uint8_t> zeros(2000, 0);
    zeros[0] = 0xFF, zeros[1] = 0xFB, zeros[2] = 0x90, zeros[3] = 0x44;
    in.data = audio::Buffer(zeros.data(), zeros.size());
    const audio::Block out = decoder.decode(in);
    EXPECT_TRUE(out.empty() || out.length() == 1152 * 2 * 2);
}

}  // namespace
