// The analysis works beside the player without starving it: a song plays at
// real-time pace on the headless sound output while analyses of a long MP3
// run back to back, and the device never finds the player's queue empty.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "audio/peaks/peak_analysis.h"
#include "audio/player/fade_window.h"
#include "audio/player/player_pcm.h"
#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "host/waveout/headless/headless_audio.h"
#include "peak_reference.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PeakPlayback, PlayerNeverUnderrunsWhileAnalysing) {
    testing_support::TempDir dir;
    const fs::path song = dir.path() / "play.wav";
    const fs::path long_mp3 = dir.path() / "long.mp3";
    ASSERT_TRUE(codec_support::make_song(song, 6));
    ASSERT_TRUE(codec_support::make_song(dir.path() / "long.wav", 180));
    ASSERT_TRUE(codec_support::run("ffmpeg -nostdin -v error -y -i '" +
                                   (dir.path() / "long.wav").string() + "' -b:a 128k '" +
                                   long_mp3.string() + "'"));

    // Each period the paced device plays is 10 ms; a shorter one before the
    // last means the queue ran dry: an underrun.
    std::mutex lock;
    std::vector<size_t> periods;
    host::HeadlessAudio options;
    options.speed = 1;
    options.tap = [&](const host::WaveFormat&, std::span<const uint8_t> bytes) {
        std::lock_guard guard(lock);
        periods.push_back(bytes.size());
    };
    host::set_headless_audio(options);

    std::atomic<bool> playing{true};
    int analyses = 0;
    std::thread analyst([&] {
        audio::PeakAnalysis::Options o;
        o.use_cache = false;
        audio::PeakAnalysis analysis(o);
        while (playing) {
            analysis.start(peaks_test::device_path(long_mp3));
            while (playing && !analysis.wait(20)) {
            }
            ++analyses;
        }
    });

    auto source = audio::open_audio_source(peaks_test::device_path(song));
    ASSERT_TRUE(source);
    audio::FadeWindow fade;
    audio::PlayerPcm player;
    audio::connect(*source->output(), &fade);
    audio::connect(fade, &player);
    ASSERT_TRUE(player.play());
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!player.is_finished() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    playing = false;
    analyst.join();
    host::reset_headless_audio();
    ASSERT_TRUE(player.is_finished());
    EXPECT_GE(analyses, 1);

    std::lock_guard guard(lock);
    ASSERT_GT(periods.size(), 500u);
    const size_t full = 441 * 4;
    int underruns = 0;
    for (size_t i = 0; i + 1 < periods.size(); ++i)
        if (periods[i] < full) ++underruns;
    EXPECT_EQ(underruns, 0);
}
