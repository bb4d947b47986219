// START and END, the nudges, the ends of playback and the hand-over of one
// source to the next, on 44.1 kHz mono WAV files (units are bytes: 0.1 s is
// 8820) played on the headless sound output.
#include "app/playback/fragment_playback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/playback/playback_host.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "host/power/idle_timer.h"
#include "host/waveout/headless/headless_audio.h"
#include "support/temp_dir.h"

namespace {

using app::FragmentPlayback;
using app::Nudge;
using app::PlaybackMode;

struct RecordingHost : app::PlaybackHost {
    void arm_deferred_start() override { ++armed; }
    void cancel_deferred_start() override { ++cancelled; }
    void set_play_checked(bool c) override { checked = c; }
    void set_bar(double a, double b) override { bar = {a, b}; }
    int armed = 0, cancelled = 0;
    bool checked = false;
    std::pair<double, double> bar{-1, -1};
};

std::string wav(double seconds) {
    const uint32_t bytes = uint32_t(seconds * 44100) * 2;
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    std::string out = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + std::string("\1\0\1\0", 4) +
                      u32(44100) + u32(88200) + std::string("\2\0\x10\0", 4) + "data" + u32(bytes);
    for (uint32_t i = 0; i < bytes / 2; ++i) {
        const int16_t v = int16_t((i % 100) * 300 - 15000);
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    }
    return out;
}

class FragmentPlaybackTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::write_file(dir.path() / "song.wav", wav(10));
        testing_support::write_file(dir.path() / "short.wav", wav(1));
        testing_support::write_file(dir.path() / "long.wav", wav(60));
        testing_support::write_file(dir.path() / "text.wav", "not audio at all");
        host::mount(u"\\Songs", dir.path());
    }
    void TearDown() override { host::reset_headless_audio(); }
    void paced(double speed) {
        host::HeadlessAudio options;
        options.speed = speed;
        host::set_headless_audio(options);
    }
    bool wait_finished(app::FragmentPlayback& p) {
        for (int i = 0; i < 500 && !p.player().is_finished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return p.player().is_finished();
    }

    testing_support::TempDir dir;
    RecordingHost host;
};

TEST_F(FragmentPlaybackTest, NudgesStepByATenthAndKeepTheBounds) {
    paced(0);
    app::FragmentPlayback p(host);
    p.choose(u"\\Songs\\song.wav", 882000);
    for (app::Nudge n : {app::Nudge::start_left, app::Nudge::end_right})
        p.nudge(n);  // no source: nothing
    EXPECT_EQ(p.start(), -1);
    ASSERT_TRUE(p.play_from(p.file(), 0));
    EXPECT_TRUE(host.checked);
    ASSERT_EQ(p.length(), 882000);

    struct Case {
        int64_t start, end;
        app::Nudge nudge;
        int64_t want_start, want_end;
    };
    const Case cases[] = {
        {100000, 500000, app::Nudge::start_left, 91180, 500000},
        {8000, 500000, app::Nudge::start_left, 0, 500000},  // below 1: 0
        {100000, 500000, app::Nudge::start_right, 108820, 500000},
        {450000, 500000, app::Nudge::start_right, 455900, 500000},  // reaches END - 0.5 s
        {100000, 500000, app::Nudge::end_left, 100000, 491180},
        {100000, 150000, app::Nudge::end_left, 100000, 144100},  // keeps START + 0.5 s
        {100000, 500000, app::Nudge::end_right, 100000, 508820},
        {100000, 880000, app::Nudge::end_right, 100000, 882000},  // stops at the length
    };
    for (const Case& c : cases) {
        p.set_fragment(c.start, c.end);
        p.nudge(c.nudge);
        EXPECT_EQ(p.start(), c.want_start) << c.start << " " << c.end << " " << int(c.nudge);
        EXPECT_EQ(p.end(), c.want_end) << c.start << " " << c.end << " " << int(c.nudge);
    }

    // A fragment exactly 0.5 s long is refused; one byte pair more is taken.
    p.set_fragment(100000, 144100);
    EXPECT_FALSE(p.fragment_long_enough());
    p.set_fragment(100000, 144102);
    EXPECT_TRUE(p.fragment_long_enough());
    p.set_fragment(-1, 882000);
    EXPECT_FALSE(p.fragment_long_enough());

    p.stop_playback();
    EXPECT_FALSE(host.checked);
    EXPECT_FALSE(p.has_source());
    p.set_fragment(100000, 500000);
    p.nudge(app::Nudge::start_right);
    EXPECT_EQ(p.start(), 100000);
}

TEST_F(FragmentPlaybackTest, TheEndOfTheFileIsReportedOnlyWhileMarking) {
    paced(0);
    app::FragmentPlayback p(host);
    p.choose(u"\\Songs\\short.wav", 88200);
    // The start panel with no start marked: back to the file panel.
    ASSERT_TRUE(p.play_from(p.file(), 0));
    ASSERT_TRUE(wait_finished(p));
    const uint64_t resets = host::idle_timer_resets();
    EXPECT_TRUE(p.tick(app::PlaybackMode::marking_start));
    EXPECT_GT(host::idle_timer_resets(), resets);
    EXPECT_FALSE(p.has_source());
    EXPECT_FALSE(host.checked);
    EXPECT_FALSE(p.tick(app::PlaybackMode::marking_start));  // nothing open: nothing happens

    // Marking the end: reported too, END stays the length.
    ASSERT_TRUE(p.play_from(p.file(), 0));
    ASSERT_TRUE(wait_finished(p));
    EXPECT_TRUE(p.tick(app::PlaybackMode::marking_end));
    EXPECT_FALSE(p.has_source());
    EXPECT_EQ(p.end(), 88200);

    // The fragment played once stops without a report.
    ASSERT_TRUE(p.preview_fragment());
    ASSERT_TRUE(wait_finished(p));
    EXPECT_FALSE(p.tick(app::PlaybackMode::fragment));
    EXPECT_FALSE(p.has_source());

    // The start preview loops: a finished preview starts again at START.
    p.set_fragment(20000, 80000);
    ASSERT_TRUE(p.preview_start());
    ASSERT_TRUE(wait_finished(p));
    EXPECT_FALSE(p.tick(app::PlaybackMode::preview_start));
    EXPECT_TRUE(p.has_source());
    EXPECT_EQ(host.bar.first, 20000.0 / 88200);
    EXPECT_EQ(host.bar.second, 80000.0 / 88200);
}

TEST_F(FragmentPlaybackTest, SeeksByKeyAndBar) {
    paced(1);  // real time: the source stays ahead of what was heard
    app::FragmentPlayback p(host);
    // 60 s: a twentieth (3 s) is more than the player holds ahead (its six
    // 0.2 s buffers and the block it took last; 2 s is ample).
    constexpr int64_t kHeld = 176400;
    p.choose(u"\\Songs\\long.wav", 5292000);
    ASSERT_TRUE(p.play_from(p.file(), 0));
    // Left within the first twentieth with no start marked: stop, and start
    // again from the beginning a second later.
    const int armed = host.armed;
    p.key_seek(false);
    EXPECT_FALSE(p.has_source());
    EXPECT_EQ(host.armed, armed + 1);

    ASSERT_TRUE(p.play_from(p.file(), 2646000));
    p.set_fragment(400000, 5292000);
    p.bar_seek(0.05);  // 264600, but never before START
    EXPECT_GE(p.play_position(), 400000 - kHeld);
    EXPECT_LE(p.play_position(), 400000 + kHeld);
    p.key_seek(true);  // a twentieth further
    EXPECT_GT(p.play_position(), 400000 + 264600 - kHeld);
    p.key_seek(false);
    p.key_seek(false);  // never before START
    EXPECT_GE(p.play_position(), 400000 - kHeld);
    EXPECT_TRUE(p.has_source());
    p.stop_playback();
    EXPECT_EQ(p.play_position(), 0);
}

// Opening one file after another while the player pulls: the old source is
// detached before it goes (run under the sanitizers to see the difference).
TEST_F(FragmentPlaybackTest, ASourceReplacedWhilePlayingIsDetachedFirst) {
    paced(8);
    app::FragmentPlayback p(host);
    p.choose(u"\\Songs\\song.wav", 882000);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(p.play_from(p.file(), i * 10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
    }
    EXPECT_FALSE(p.play_from(u"\\Songs\\text.wav", 0));
    EXPECT_FALSE(p.has_source());
    EXPECT_FALSE(host.checked);
    EXPECT_FALSE(p.play_from(u"\\Songs\\missing.wav", 0));
}

}  // namespace
