#include "audio/player/fade_window.h"

#include <gtest/gtest.h>

#include "pcm_source.h"

namespace {

// Pulls everything through the window in pieces of `chunk` frames, so the
// window's count has to carry over from block to block.
std::vector<uint8_t> pull_all(audio::FadeWindow& fade, PcmSource& source, int32_t chunk) {
    audio::connect(source, &fade);
    std::vector<uint8_t> out;
    for (audio::Block b = fade.pull(chunk); !b.empty(); b = fade.pull(chunk))
        out.insert(out.end(), b.data.data(), b.data.data() + b.length());
    return out;
}

}  // namespace

// At 10 Hz, set(2.0, 4.0, fade-out) keeps frames 0..20 whole, falls over
// frames 21..39 and is silent from frame 40; a stereo frame's two samples
// get the same gain, and products are truncated toward zero.
TEST(FadeWindow, FadeOutFromTwoToFourSeconds) {
    PcmSource source;
    source.add({2, 16, 10, pcm16(60, 2, [](int64_t, int c) { return c == 0 ? 10000 : -10001; })});
    audio::FadeWindow fade;
    fade.set(2.0, 4.0, false);
    const auto out = pull_all(fade, source, 7);
    ASSERT_EQ(out.size(), 60u * 4);
    const struct {
        int frame;
        int16_t left, right;
    } expected[] = {{0, 10000, -10001}, {20, 10000, -10001}, {21, 9500, -9500}, {30, 5000, -5000},
                    {39, 500, -500},    {40, 0, 0},          {59, 0, 0}};
    for (const auto& e : expected) {
        EXPECT_EQ(sample16(out, 2 * e.frame), e.left) << "frame " << e.frame;
        EXPECT_EQ(sample16(out, 2 * e.frame + 1), e.right) << "frame " << e.frame;
    }
}

TEST(FadeWindow, FadeInOverTheFirstTwoSeconds) {
    PcmSource source;
    source.add({1, 16, 10, pcm16(30, 1, [](int64_t, int) { return -20000; })});
    audio::FadeWindow fade;
    fade.set(0, 2.0, true);
    const auto out = pull_all(fade, source, 8);
    ASSERT_EQ(out.size(), 60u);
    const struct {
        int frame;
        int16_t value;
    } expected[] = {{0, 0}, {1, -1000}, {10, -10000}, {19, -19000}, {20, -20000}, {29, -20000}};
    for (const auto& e : expected) EXPECT_EQ(sample16(out, e.frame), e.value) << e.frame;
}

TEST(FadeWindow, EightBitSamplesFadeAroundTheirMidpoint) {
    PcmSource source;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 45; ++i) bytes.insert(bytes.end(), {228, 28});  // +100 and -100
    source.add({2, 8, 10, bytes});
    audio::FadeWindow fade;
    fade.set(2.0, 4.0, false);
    const auto out = pull_all(fade, source, 9);
    ASSERT_EQ(out.size(), 90u);
    EXPECT_EQ(out[2 * 20], 228);
    EXPECT_EQ(out[2 * 30], 178);
    EXPECT_EQ(out[2 * 30 + 1], 78);
    EXPECT_EQ(out[2 * 39], 133);
    EXPECT_EQ(out[2 * 39 + 1], 123);
    EXPECT_EQ(out[2 * 40], 128);
    EXPECT_EQ(out[2 * 44 + 1], 128);
}

// Blocks the window leaves alone are handed on as they are, without a copy,
// and still count towards elapsed().
TEST(FadeWindow, UnshapedBlocksPassUnchanged) {
    const std::vector<uint8_t> bytes(6 * 40, 0x55);
    const struct {
        const char* why;
        int32_t bits;
        double a, b;
        bool fade_in;
    } cases[] = {
        {"24-bit inside a fade", 24, 0, 4.0, true},
        {"plain playback", 16, 0, 0, true},
        {"before a fade-out begins", 16, 100, 200, false},
    };
    for (const auto& c : cases) {
        audio::FadeWindow fade;
        fade.set(c.a, c.b, c.fade_in);
        const audio::Block in{audio::Buffer(bytes.data(), bytes.size()), 2, c.bits, 20};
        const audio::Block out = fade.transform(in);
        EXPECT_EQ(out.data.data(), in.data.data()) << c.why;
        EXPECT_EQ(out.length(), in.length()) << c.why;
        EXPECT_DOUBLE_EQ(fade.elapsed(), double(audio::frames(in)) / 20) << c.why;
    }
}

TEST(FadeWindow, SetAndResetRestartTheCount) {
    audio::FadeWindow fade;
    EXPECT_EQ(fade.elapsed(), 0.0);
    const std::vector<uint8_t> bytes(200);
    fade.transform({audio::Buffer(bytes.data(), bytes.size()), 1, 16, 50});
    EXPECT_DOUBLE_EQ(fade.elapsed(), 2.0);
    fade.reset();
    EXPECT_EQ(fade.elapsed(), 0.0);
    fade.transform({audio::Buffer(bytes.data(), bytes.size()), 1, 16, 50});
    fade.set(0, 1, true);
    EXPECT_EQ(fade.elapsed(), 0.0);
    // A fade-in after set starts silent again.
    const audio::Block out = fade.transform(
        {audio::Buffer(pcm16(2, 1, [](int64_t, int) { return 500; }).data(), 4), 1, 16, 50});
    EXPECT_EQ(sample16(std::vector<uint8_t>(out.data.data(), out.data.data() + 4), 0), 0);
}
