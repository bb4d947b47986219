#include "audio/mp3/frame_header_mp3.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct HeaderCase {
    uint8_t bytes[4];
    int version, layer, channels, sample_rate, bitrate, frame_length, samples;
};

TEST(FrameHeaderMp3, ParsesEveryVersionAndLayer) {
    const HeaderCase cases[] = {
        // MPEG-1 layer 3, 128 kbit/s, 44100 Hz, stereo, no padding / padded.
        {{0xFF, 0xFB, 0x90, 0x44}, 1, 3, 2, 44100, 128, 417, 1152},
        {{0xFF, 0xFB, 0x92, 0x44}, 1, 3, 2, 44100, 128, 418, 1152},
        // MPEG-1 layer 3, 64 kbit/s, 48000 Hz, single channel.
        {{0xFF, 0xFB, 0x54, 0xC4}, 1, 3, 1, 48000, 64, 192, 1152},
        // MPEG-2 layer 3, 32 kbit/s, 22050 Hz, mono: 576-sample frames.
        {{0xFF, 0xF3, 0x40, 0xC4}, 2, 3, 1, 22050, 32, 104, 576},
        // MPEG-2.5 layer 3, 8 kbit/s, 8000 Hz, mono.
        {{0xFF, 0xE3, 0x18, 0xC4}, 3, 3, 1, 8000, 8, 72, 576},
        // MPEG-1 layer 2, 192 kbit/s, 48000 Hz.
        {{0xFF, 0xFD, 0xA4, 0x04}, 1, 2, 2, 48000, 192, 576, 1152},
        // MPEG-2 layer 2, 64 kbit/s, 24000 Hz: layer 2 keeps 1152 samples.
        {{0xFF, 0xF5, 0x84, 0x04}, 2, 2, 2, 24000, 64, 384, 1152},
        // MPEG-1 layer 1, 384 kbit/s, 44100 Hz, padded: (12000*384/44100 + 1) * 4.
        {{0xFF, 0xFF, 0xC2, 0x04}, 1, 1, 2, 44100, 384, 420, 384},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.bytes[1]) << " " << int(c.bytes[2]));
        audio::FrameHeaderMp3 h;
        ASSERT_TRUE(h.parse(c.bytes));
        EXPECT_EQ(h.version, c.version);
        EXPECT_EQ(h.layer, c.layer);
        EXPECT_EQ(h.channels, c.channels);
        EXPECT_EQ(h.sample_rate, c.sample_rate);
        EXPECT_EQ(h.bitrate, c.bitrate);
        EXPECT_EQ(h.frame_length, c.frame_length);
        EXPECT_EQ(h.samples, c.samples);
    }
}

TEST(FrameHeaderMp3, RefusesInvalidHeaders) {
    const uint8_t cases[][4] = {
        {0xFF, 0x7B, 0x90, 0x44},  // a sync bit missing
        {0xFF, 0xF9, 0x90, 0x44},  // layer bits 00
        {0xFF, 0xFB, 0x00, 0x44},  // free format (bitrate index 0)
        {0xFF, 0xFB, 0xF0, 0x44},  // bitrate index 15
        {0xFF, 0xFB, 0x9C, 0x44},  // sample-rate index 3
    };
    for (const auto& bytes : cases) {
        audio::FrameHeaderMp3 h;
        EXPECT_FALSE(h.parse(bytes)) << std::hex << int(bytes[1]) << " " << int(bytes[2]);
    }
}

TEST(FrameHeaderMp3, RecognisesInformationFrames) {
    uint8_t frame[417] = {0xFF, 0xFB, 0x90, 0x44};
    EXPECT_FALSE(audio::FrameHeaderMp3::is_info_frame(frame, sizeof(frame)));
    std::memcpy(frame + 36, "Xing", 4);  // MPEG-1 stereo: behind 32 bytes of side information
    EXPECT_TRUE(audio::FrameHeaderMp3::is_info_frame(frame, sizeof(frame)));
    std::memcpy(frame + 36, "Info", 4);
    EXPECT_TRUE(audio::FrameHeaderMp3::is_info_frame(frame, sizeof(frame)));
    EXPECT_FALSE(audio::FrameHeaderMp3::is_info_frame(frame, 38));  // the tag cut off

    uint8_t mono[104] = {0xFF, 0xF3, 0x40, 0xC4};  // MPEG-2 mono: 9 bytes of side information
    std::memcpy(mono + 13, "Xing", 4);
    EXPECT_TRUE(audio::FrameHeaderMp3::is_info_frame(mono, sizeof(mono)));
}

}  // namespace
