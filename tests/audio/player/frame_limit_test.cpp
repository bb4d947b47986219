/*
 * Checks that FrameLimit lets through exactly its frame count, in order, whether blocks are pulled
 * in pieces of various sizes or pushed whole. When the data runs out first, it lets through only
 * what exists.
 */
#include "audio/player/frame_limit.h"

#include <gtest/gtest.h>

#include "pcm_source.h"

using audio::frames;

namespace {

// 16-bit stereo: 4 bytes a frame; frame i holds the bytes i, i, i, i.
PcmSource::Segment stereo(int frames) {
    PcmSource::Segment s{2, 16, 8000, {}};
    // Every byte of frame i is i, so a block's first byte names its first frame (modulo 256,
    // matching uint8_t(got)).
    for (int i = 0; i < frames; ++i) s.bytes.insert(s.bytes.end(), 4, uint8_t(i));
    return s;
}

TEST(FrameLimit, PassesExactlyItsFramesWhateverThePulls) {
    struct Case {
        int available, limit, per_pull;
        int expected;
    } cases[] = {
        {1000, 700, 300, 700},                           // cut inside a pull
        {1000, 600, 300, 600},                           // on a pull's boundary
        {1000, 1000, 4096, 1000}, {500, 700, 300, 500},  // the data ends first
        {1000, 0, 300, 0},
    };
    for (const Case& c : cases) {
        PcmSource source;
        source.add(stereo(c.available));
        audio::FrameLimit limit(c.limit);
        audio::connect(source, &limit);
        int got = 0;
        for (audio::Block b = limit.pull(c.per_pull); !b.empty(); b = limit.pull(c.per_pull)) {
            // A skipped or repeated frame shows up as a wrong first byte.
            EXPECT_EQ(b.data.data()[0], uint8_t(got)) << "frames come in order, none skipped";
            got += int(frames(b));
        }
        EXPECT_EQ(got, c.expected) << c.limit << " of " << c.available;
        // A pull after the limit or the data has ended must still return empty.
        EXPECT_TRUE(limit.pull(c.per_pull).empty()) << "the end stays the end";
    }
}

// Pushed blocks are cut the same way.
TEST(FrameLimit, CutsPushedBlocks) {
    audio::FrameLimit limit(250);
    struct Count : audio::DataSink {
        void on_data(const audio::Block& b) override { frames += audio::frames(b); }
        int64_t frames = 0;
    } sink;
    audio::connect(limit, &sink);
    PcmSource::Segment s = stereo(100);
    // Four pushes of 100 frames make 400. The limit passes the first two whole and 50 frames of
    // the third, and drops the fourth.
    for (int i = 0; i < 4; ++i)
        limit.on_data(audio::Block{audio::Buffer(s.bytes.data(), s.bytes.size()), 2, 16, 8000});
    EXPECT_EQ(sink.frames, 250);
    EXPECT_EQ(limit.frames_left(), 0);
}

}  // namespace
