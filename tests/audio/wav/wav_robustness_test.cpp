// Real and damaged WAV files from other projects, read to their end: the reader
// must accept the valid ones, refuse the rest cleanly, and never read out of
// bounds or loop forever.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/wav/wav_pcm_reader.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"

namespace {

struct Counter : audio::DataSink {
    size_t bytes = 0;
    void on_data(const audio::Block& b) override { bytes += b.length(); }
};

TEST(WavRobustness, ForeignFiles) {
    const std::filesystem::path dir = std::filesystem::path(TL_TESTDATA_DIR) / "taglib";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no shared test data";
    struct Case {
        const char* name;
        bool accepted;
        int64_t length;
    } cases[] = {
        {"empty.wav", true, 14700},
        {"duplicate_tags.wav", true, 14700},
        {"pcm_with_fact_chunk.wav", true, 14700},
        {"infloop.wav", true, 14083},
        {"zero-size-chunk.wav", true, 1024 - 44},
        {"segfault.wav", false, 0},
        {"invalid-chunk.wav", false, 0},
        {"uint8we.wav", true, 46986},  // extensible, PCM sub-format
        {"alaw.wav", false, 0},
        {"float64.wav", false, 0},
        {"rf64.wav", false, 0},
    };
    host::mount(u"\\testdata", dir);
    for (const Case& c : cases) {
        const auto path = dir / c.name;
        if (!std::filesystem::exists(path)) continue;
        audio::WavPcmReader reader(u"\\testdata\\" + host::w(c.name));
        EXPECT_EQ(reader.is_open(), c.accepted) << c.name;
        if (!c.accepted) continue;
        EXPECT_EQ(reader.length(), c.length) << c.name;
        Counter sink;
        audio::connect(reader, &sink);
        reader.pump(reader.length() + 1000);
        EXPECT_EQ(int64_t(sink.bytes), c.length - c.length % reader.format().block_align) << c.name;
        EXPECT_TRUE(reader.at_end()) << c.name;
    }
}

// The extensible header: its sub-format GUID decides. PCM at any depth is
// PCM (the depth is the chain's business); IEEE float is not.
TEST(WavRobustness, ExtensibleFormat) {
    const std::filesystem::path dir = std::filesystem::path(TL_TESTDATA_DIR) / "hound";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no shared test data";
    struct Case {
        const char* name;
        bool accepted;
        int bits;
        int64_t length;
    } cases[] = {
        {"pop.wav", true, 16, 200},
        {"waveformatextensible-24bit-192kHz-mono.wav", true, 24, 12},
        {"waveformatextensible-32bit-48kHz-stereo.wav", true, 32, 16},
        {"waveformatextensible-ieeefloat-44100Hz-mono.wav", false, 0, 0},
    };
    host::mount(u"\\hound", dir);
    for (const Case& c : cases) {
        audio::WavPcmReader reader(u"\\hound\\" + host::w(c.name));
        EXPECT_EQ(reader.is_open(), c.accepted) << c.name;
        if (!c.accepted) continue;
        EXPECT_EQ(reader.bits_per_sample(), c.bits) << c.name;
        EXPECT_EQ(reader.length(), c.length) << c.name;
    }
}

}  // namespace
