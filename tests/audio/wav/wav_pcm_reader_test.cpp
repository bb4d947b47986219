/*
 * Checks that the PCM WAV reader takes only RIFF files with fmt first and a plain PCM tag, finds
 * data behind other chunks however its size field reads, and refuses the other formats and
 * layouts. Length, position and seeks are counted in bytes and rounded down to whole frames. Pulls
 * and pumps stop at the data's end. Files are built byte by byte with wav_bytes, written into an
 * isolated home and opened by device path, and Recorder keeps every block a pump delivers.
 */
#include "audio/wav/wav_pcm_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "audio/wav/wav_bytes.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "support/temp_dir.h"

namespace {

using namespace wav_bytes;

// Keeps a copy of each delivered block so a test can check how a pump split its count.
struct Recorder : audio::DataSink {
    std::vector<audio::Block> blocks;
    void on_data(const audio::Block& b) override { blocks.push_back(b); }
};

class WavPcmReaderTest : public testing::Test {
protected:
    // Writes the bytes to a file and returns its device path.
    std::u16string file(const std::string& bytes, const std::string& name = "t.wav") {
        const auto path = home_.root() / name;
        testing_support::write_file(path, bytes);
        return host::to_device_path(path);
    }
    // Byte i holds i mod 256, so a byte read back tells where in the data it came from, e.g.
    // offset 1000 holds 232.
    std::string counting_bytes(size_t n) {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i) s[i] = char(i & 0xFF);
        return s;
    }
    testing_support::IsolatedHome home_;
};

TEST_F(WavPcmReaderTest, HeaderLayouts) {
    const std::string data = counting_bytes(400);
    const std::string fmt = chunk("fmt ", fmt16(1, 2, 44100, 16));
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
        int64_t length;
    } cases[] = {
        {"plain", pcm(2, 44100, 16, data), true, 400},
        {"fmt of 18 bytes with an empty extension",
         riff(chunk("fmt ", fmt16(1, 2, 44100, 16) + u16(0)) + chunk("data", data)), true, 400},
        {"an even chunk before data", riff(fmt + chunk("LIST", "abcd") + chunk("data", data)), true,
         400},
        {"an odd chunk and its pad byte before data",
         riff(fmt + chunk("afsp", "abc") + chunk("data", data)), true, 400},
        {"data size 0: everything behind the header", riff(fmt + chunk("data", data, 0)), true,
         400},
        {"data size negative", riff(fmt + chunk("data", data, 0xFFFFFFFF)), true, 400},
        {"data size beyond the file: what is there", riff(fmt + chunk("data", data, 100000)), true,
         400},
        {"not PCM (IEEE float)", riff(chunk("fmt ", fmt16(3, 2, 44100, 32)) + chunk("data", data)),
         false, 0},
        {"extensible format tag",
         riff(chunk("fmt ", fmt16(0xFFFE, 2, 44100, 16)) + chunk("data", data)), false, 0},
        {"no data chunk", riff(fmt + chunk("LIST", "abcd")), false, 0},
        {"fmt chunk shorter than its basic fields",
         riff(chunk("fmt ", fmt16(1, 2, 44100, 16), 2) + chunk("data", data)), false, 0},
        {"cut inside fmt", pcm(2, 44100, 16, data).substr(0, 30), false, 0},
        {"chunk reaching past 4 GiB",
         riff(fmt + chunk("junk", "", 0xFFFFFFF0) + chunk("data", data)), false, 0},
        {"RF64 instead of RIFF", "RF64" + pcm(2, 44100, 16, data).substr(4), false, 0},
        {"fmt not first", riff(chunk("LIST", "abcd") + fmt + chunk("data", data)), false, 0},
        {"empty file", "", false, 0},
    };
    // Each case overwrites t.wav, so one reader per case sees only its own bytes.
    for (const Case& c : cases) {
        audio::WavPcmReader reader(file(c.bytes));
        EXPECT_EQ(reader.is_open(), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(reader.at_end()) << c.what;
            EXPECT_TRUE(reader.pull(100).empty()) << c.what;
            continue;
        }
        EXPECT_EQ(reader.length(), c.length) << c.what;
        EXPECT_EQ(reader.position(), 0) << c.what;
        EXPECT_EQ(reader.channels(), 2);
        EXPECT_EQ(reader.sample_rate(), 44100);
        EXPECT_EQ(reader.bits_per_sample(), 16);
        // 44100 frames of 4 bytes times 8 bits gives 1411200 bits per second.
        EXPECT_EQ(reader.bitrate(), 44100 * 4 * 8);
        audio::Block first = reader.pull(1);
        // One frame of 16-bit stereo is 4 bytes.
        ASSERT_EQ(first.length(), 4u) << c.what;
        // Byte 1 of the counting data is 1, so the first pull starts at the data content itself,
        // not at a chunk header or pad byte.
        EXPECT_EQ(first.data.data()[1], 1) << c.what << ": the data chunk's first bytes";
    }
}

TEST_F(WavPcmReaderTest, SeekRoundsDownToWholeFramesAndStaysInTheFile) {
    audio::WavPcmReader reader(file(pcm(2, 44100, 16, counting_bytes(4000))));
    // Frames are 4 bytes, so 1001 rounds down to 1000.
    reader.seek(1001);
    EXPECT_EQ(reader.position(), 1000);
    EXPECT_EQ(reader.pull(1).data.data()[0], uint8_t(1000 & 0xFF));
    // A negative position clamps to the start.
    reader.seek(-8);
    EXPECT_EQ(reader.position(), 0);
    reader.seek(1 << 30);
    EXPECT_TRUE(reader.at_end());
    EXPECT_TRUE(reader.pull(10).empty());
}

TEST_F(WavPcmReaderTest, PullsAreCutAtTheEnd) {
    // 20 bytes of 16-bit mono are 10 frames: a pull of 8, then 2 left.
    audio::WavPcmReader reader(file(pcm(1, 8000, 16, counting_bytes(20))));
    audio::Block a = reader.pull(8);
    EXPECT_EQ(audio::frames(a), 8);
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(a.sample_rate, 8000);
    EXPECT_FALSE(reader.at_end());
    EXPECT_EQ(audio::frames(reader.pull(8)), 2) << "only what is left";
    EXPECT_TRUE(reader.at_end());
    EXPECT_TRUE(reader.pull(8).empty());
}

TEST_F(WavPcmReaderTest, EightBitSamplesPassUnsigned) {
    // 8-bit PCM is unsigned, and the bytes reach the block unchanged.
    audio::WavPcmReader reader(file(pcm(1, 11025, 8, std::string("\x00\x80\xFF", 3))));
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(reader.bits_per_sample(), 8);
    audio::Block b = reader.pull(3);
    ASSERT_EQ(b.length(), 3u);
    EXPECT_EQ(b.bits_per_sample, 8);
    EXPECT_EQ(b.data.data()[1], 0x80);
    EXPECT_EQ(b.data.data()[2], 0xFF);
}

TEST_F(WavPcmReaderTest, UnitsAndSeconds) {
    audio::WavPcmReader reader(file(pcm(2, 44100, 16, counting_bytes(44100 * 4))));
    // 0.5 s is 22050 frames, or 88200 bytes.
    EXPECT_EQ(reader.units_from_seconds(0.5), 22050 * 4);
    // 1.00001 s is 44100.44 frames; only the 44100 whole frames, 176400 bytes, count.
    EXPECT_EQ(reader.units_from_seconds(1.00001), 44100 * 4) << "whole frames only";
    // 88200 bytes are 22050 frames, half of 44100 Hz.
    EXPECT_DOUBLE_EQ(reader.seconds_from_units(44100 * 2), 0.5);
    EXPECT_DOUBLE_EQ(reader.duration_seconds(), 1.0);
    reader.seek_seconds(0.25);
    EXPECT_DOUBLE_EQ(reader.position_seconds(), 0.25);
}

TEST_F(WavPcmReaderTest, PumpSendsUntilTheCountHasPassed) {
    // 12000 frames of 16-bit mono.
    audio::WavPcmReader reader(file(pcm(1, 8000, 16, counting_bytes(24000))));
    Recorder sink;
    audio::connect(reader, &sink);
    // 22001 bytes round down to 11000 frames, sent as blocks of 5000, 5000 and 1000.
    EXPECT_TRUE(reader.pump(22001)) << "11000 whole frames";
    ASSERT_EQ(sink.blocks.size(), 3u);
    EXPECT_EQ(audio::frames(sink.blocks[0]), 5000) << "at most 5000 frames a block";
    EXPECT_EQ(audio::frames(sink.blocks[2]), 1000);
    EXPECT_EQ(reader.position(), 22000);

    // 1 byte is less than one 2-byte frame, so nothing is sent and the call still succeeds.
    EXPECT_TRUE(reader.pump(1)) << "less than a frame: nothing to do";
    // 2000 bytes, or 1000 frames, remain against 2000 frames asked, so the data ends first.
    EXPECT_FALSE(reader.pump(4000)) << "only 1000 frames are left";
    EXPECT_EQ(reader.position(), 24000);
    EXPECT_TRUE(reader.pump_seconds(0));
}

TEST_F(WavPcmReaderTest, NoFrameSizeNoPump) {
    // A PCM header that claims a block alignment of 0.
    std::string fmt = u16(1) + u16(1) + u32(8000) + u32(16000) + u16(0) + u16(16);
    audio::WavPcmReader reader(file(riff(chunk("fmt ", fmt) + chunk("data", counting_bytes(100)))));
    ASSERT_TRUE(reader.is_open());
    EXPECT_FALSE(reader.pump(100));
    EXPECT_TRUE(reader.pull(10).empty());
    EXPECT_EQ(reader.seconds_from_units(100), 0);
}

}  // namespace
