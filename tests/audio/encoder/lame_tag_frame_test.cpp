/*
 * Tests make_lame_tag_frame, which builds a standalone MP3 frame carrying an info tag from
 * LameTagFacts. The result is parsed back with the project's own frame-header and info-frame
 * readers. The tests also check that lame_tag_frame_length agrees with the built frame's size,
 * that facts the tag cannot hold give an empty frame, and crc16_update against a known check
 * value.
 */
#include "audio/encoder/lame_tag_frame.h"

#include <gtest/gtest.h>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/info_frame_mp3.h"

namespace {

TEST(LameTagFrame, DecodersReadBackWhatItSays) {
    struct Case {
        // frame_kbps is above kbps when a frame at the stream's bitrate is too small for the tag;
        // at 48000 Hz and 32 kbit/s, for example, the frame uses 64.
        int rate, kbps, frame_kbps;  // the tag frame's own bitrate
    } cases[] = {
        {44100, 64, 64},                  // fits in a frame of the stream's bitrate
        {48000, 32, 64},                  // MPEG-1 frames below 64 kbit/s are too small
        {22050, 32, 56},                  // as LAME's own tag cannot fit
        {22050, 64, 64}, {8000, 32, 32},  // MPEG-2.5
        {16000, 32, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        audio::LameTagFacts facts;
        facts.sample_rate = c.rate;
        facts.kbps = c.kbps;
        facts.frames = 1234;
        facts.audio_bytes = 98765;
        facts.delay = 576;
        facts.padding = 1311;
        const std::vector<uint8_t> frame = audio::make_lame_tag_frame(facts);
        ASSERT_FALSE(frame.empty());
        // Every case is mono, hence the channel count of 1.
        EXPECT_EQ(int32_t(frame.size()), audio::lame_tag_frame_length(c.rate, 1, c.kbps));

        audio::FrameHeaderMp3 header;
        ASSERT_TRUE(header.parse(frame.data()));
        EXPECT_EQ(header.sample_rate, c.rate);
        EXPECT_EQ(header.channels, 1);
        EXPECT_EQ(header.layer, 3);
        EXPECT_EQ(header.bitrate, c.frame_kbps);
        EXPECT_EQ(header.frame_length, int(frame.size()));
        EXPECT_TRUE(audio::FrameHeaderMp3::is_info_frame(frame.data(), uint32_t(frame.size())));

        audio::InfoFrameMp3 info;
        ASSERT_TRUE(info.parse(frame.data(), uint32_t(frame.size())));
        EXPECT_EQ(info.frames, 1234);
        EXPECT_EQ(info.delay, 576);
        EXPECT_EQ(info.padding, 1311);
        EXPECT_TRUE(info.gapless);
    }
}

TEST(LameTagFrame, RefusesWhatTheTagCannotHold) {
    audio::LameTagFacts facts;
    facts.sample_rate = 44100;
    facts.kbps = 64;
    // 4096 is one past the largest 12-bit value, 4095.
    facts.delay = 4096;  // 12 bits
    EXPECT_TRUE(audio::make_lame_tag_frame(facts).empty());
    facts.delay = 576;
    // 44000 Hz is no MPEG sample rate, so both the builder and the length function give nothing.
    facts.sample_rate = 44000;
    EXPECT_TRUE(audio::make_lame_tag_frame(facts).empty());
    EXPECT_EQ(audio::lame_tag_frame_length(44000, 1, 64), 0);
}

TEST(LameTagFrame, Crc16IsTheTagsArcVariant) {
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The CRC runs over the ASCII digits 1 to 9 from an initial value of 0.
    EXPECT_EQ(audio::crc16_update(0, check, sizeof check), 0xBB3D);
}

}  // namespace
