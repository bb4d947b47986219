/*
 * Tests the MP3 encoder as a pipeline stage. PCM blocks go into on_data, and encoded bytes come
 * out through a connected Collector sink. flush_encoder pushes out whatever is still pending. The
 * tests check how many output blocks appear as input accumulates, and which output sample rate the
 * encoder settles on for each input format. They also check that blocks it cannot encode never
 * create an encoder, and, when mpg123 is installed, that a flush keeps the final partial frame.
 */
#include "audio/encoder/encoder_mp3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "audio/encoder/peer_tools.h"
#include "support/temp_dir.h"

namespace {

// Collects what the encoder sends: the bytes, and one entry per encoder call.
struct Collector : audio::DataSink {
    std::string bytes;
    // Counts on_data calls, so it measures how often the encoder emitted, not how many bytes it
    // emitted.
    int blocks = 0;
    void on_data(const audio::Block& b) override {
        ++blocks;
        EXPECT_EQ(size_t(std::max(b.channels, 0)), b.length()) << "channels holds the byte count";
        bytes.append(reinterpret_cast<const char*>(b.data.data()), b.length());
    }
};

audio::Block pcm(const std::vector<int16_t>& samples, int channels, int rate) {
    // The byte length is two per int16 sample, and bits per sample is fixed at 16.
    audio::Block b{audio::Buffer(samples.data(), samples.size() * 2), channels, 16, rate};
    return b;
}

TEST(EncoderMp3, EncodesOneFramePerExcessOfAWholeFrame) {
    // 44.1 kHz mono at 64 kbit/s: frames of 1152 samples, 2304 bytes.
    audio::EncoderMp3 encoder(64000);
    Collector out;
    audio::connect(encoder, &out);
    const std::vector<int16_t> fifty(50, 1000);
    // There are 100 blocks of 50 samples, 100 bytes each, and the count is checked after every
    // block up to 10000 bytes.
    for (int i = 1; i <= 100; ++i) {
        encoder.on_data(pcm(fifty, 1, 44100));
        const int total = 100 * i;
        // This works out to ceil(total / 2304) - 1. For example, 2300 bytes gives 4603 / 2304 - 1
        // = 0, 2400 gives 1, 4600 still gives 1, and 4700 gives 2.
        const int expected = (total + 2303) / 2304 - 1;  // only more than a frame is encoded
        ASSERT_EQ(out.blocks, expected) << "after " << total << " bytes";
    }
}

TEST(EncoderMp3, OutputRateFollowsTheLibraryDefaults) {
    struct Case {
        int rate, channels, bitrate, out_rate;
    } cases[] = {
        {44100, 1, 32000, 22050}, {44100, 1, 64000, 44100}, {8000, 1, 32000, 8000},
        {22050, 1, 64000, 22050}, {44100, 2, 64000, 24000},
    };
    for (const Case& c : cases) {
        audio::EncoderMp3 encoder(c.bitrate);
        // The first block is enough for the encoder to fix its output rate, so no sink is
        // connected.
        encoder.on_data(pcm(std::vector<int16_t>(size_t(c.channels) * 100), c.channels, c.rate));
        EXPECT_EQ(encoder.out_sample_rate(), c.out_rate)
            << c.rate << " Hz x" << c.channels << " at " << c.bitrate;
    }
}

TEST(EncoderMp3, IgnoresBlocksItCannotEncode) {
    const std::vector<int16_t> some(400, 100);
    audio::Block empty{};
    audio::Block no_rate = pcm(some, 1, 0);
    audio::Block eight_bit = pcm(some, 1, 44100);
    eight_bit.bits_per_sample = 8;
    audio::Block three_channels = pcm(some, 3, 44100);
    // Each case gets a fresh encoder: no data, a zero rate, 8-bit samples and three channels.
    // Neither on_data nor the flush may emit anything.
    for (const audio::Block& b : {empty, no_rate, eight_bit, three_channels}) {
        audio::EncoderMp3 encoder(64000);
        Collector out;
        audio::connect(encoder, &out);
        encoder.on_data(b);
        encoder.flush_encoder();
        EXPECT_EQ(encoder.out_sample_rate(), 0) << "no encoder was made";
        EXPECT_EQ(out.blocks, 0);
    }
}

TEST(EncoderMp3, FlushEncodesTheLastPartialFrame) {
    // inspect_mp3 decodes with mpg123, so the test cannot run without it.
    if (!peers::have("mpg123")) GTEST_SKIP() << "mpg123 missing";
    // Ten frames of silence, then 1000 samples of a loud tone that stay pending
    // in the accumulation buffer until the flush.
    std::vector<int16_t> samples(1152 * 10, 0);
    for (int i = 0; i < 1000; ++i)
        samples.push_back(int16_t(20000 * std::sin(2 * M_PI * 1000 * i / 44100.0)));
    audio::EncoderMp3 encoder(64000);
    Collector out;
    audio::connect(encoder, &out);
    encoder.on_data(pcm(samples, 1, 44100));
    encoder.flush_encoder();

    testing_support::TempDir dir;
    const auto file = dir.path() / "end.mp3";
    std::ofstream(file, std::ios::binary)
        .write(out.bytes.data(), std::streamsize(out.bytes.size()));
    const peers::Mp3Facts facts = peers::inspect_mp3(file);
    // The tone's amplitude is 20000 / 32768, about 0.61, while the silence before it peaks near 0.
    EXPECT_GT(facts.peak, 0.4) << "the tone at the very end must be in the file";
    // At least 11520 + 1000 = 12520 samples must decode back.
    EXPECT_GE(facts.samples, int64_t(samples.size()));
    EXPECT_TRUE(facts.bare_frames);
}

}  // namespace
