#include "audio/player/player_pcm.h"

#include <gtest/gtest.h>

#include <atomic>

#include "audio/player/fade_window.h"
#include "pcm_source.h"
#include "platform/services/log.h"
#include "played_audio.h"

using audio::frames;

using namespace std::chrono_literals;

namespace {

// A mono 16-bit ramp that never repeats within 32768 frames, so any
// reordering, loss or repetition shows.
std::vector<uint8_t> ramp16(int64_t frames, int offset = 0) {
    return pcm16(frames, 1, [offset](int64_t i, int) { return int(i) * 3 + offset; });
}

std::vector<size_t> sizes(const std::vector<PlayedAudio::Chunk>& chunks) {
    std::vector<size_t> v;
    for (const auto& c : chunks) v.push_back(c.bytes.size());
    return v;
}

}  // namespace

// 22050 Hz mono 16-bit: 200 ms buffers of 8820 bytes; a source that ends in
// the middle of a buffer still plays that part, and then the player finishes.
TEST(PlayerPcm, PlaysEverythingInBuffersOf200msThenFinishes) {
    PlayedAudio played;
    const auto pcm = ramp16(3 * 4410 + 500);
    PcmSource source;
    source.add({1, 16, 22050, pcm});
    audio::PlayerPcm player;
    EXPECT_TRUE(player.is_finished());
    audio::connect(source, &player);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(wait_finished(player));

    EXPECT_EQ(sizes(played.chunks()), (std::vector<size_t>{8820, 8820, 8820, 1000}));
    EXPECT_EQ(played.chunks().front().format, host::WaveFormat::pcm(1, 16, 22050));
    EXPECT_EQ(played.bytes(), pcm);
    EXPECT_EQ(player.queued_frames(), 0);
}

TEST(PlayerPcm, PlaysThroughTheFadeWindowAndFinishesWithNoData) {
    PlayedAudio played;
    PcmSource empty;
    audio::PlayerPcm player;
    audio::connect(empty, &player);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(wait_finished(player)) << "no data at all: finished without a device";
    EXPECT_EQ(played.size(), 0u);

    const std::vector<uint8_t> pcm8(30000, 200);
    PcmSource source;
    source.add({2, 8, 11025, pcm8});
    audio::FadeWindow fade;
    audio::connect(source, &fade);
    audio::connect(fade, &player);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(wait_finished(player));
    EXPECT_EQ(played.bytes(), pcm8);
    EXPECT_EQ(played.chunks().front().bytes.size(), 2u * 2205);  // 200 ms of 8-bit stereo
}

// A stream whose format changes plays out the old format, opens the device
// again with the new one and plays on without finishing in between.
TEST(PlayerPcm, FormatChangeDrainsAndReopens) {
    PlayedAudio played;
    const auto first = ramp16(5000);
    const auto second = pcm16(7000, 2, [](int64_t i, int c) { return int(i) * (c ? -5 : 5); });
    PcmSource source;
    source.add({1, 16, 22050, first});
    source.add({2, 16, 44100, second});
    audio::PlayerPcm player;
    audio::connect(source, &player);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(wait_finished(player));

    const auto chunks = played.chunks();
    const auto mono_format = host::WaveFormat::pcm(1, 16, 22050);
    size_t at = 0;
    std::vector<uint8_t> mono, stereo;
    for (; at < chunks.size() && chunks[at].format == mono_format; ++at)
        mono.insert(mono.end(), chunks[at].bytes.begin(), chunks[at].bytes.end());
    for (; at < chunks.size(); ++at) {
        EXPECT_EQ(chunks[at].format, host::WaveFormat::pcm(2, 16, 44100));
        stereo.insert(stereo.end(), chunks[at].bytes.begin(), chunks[at].bytes.end());
    }
    EXPECT_EQ(mono, first);
    EXPECT_EQ(stereo, second);
}

// stop() drops what the player holds; play() then goes on from wherever the
// reader is, never from the start. Immediately or after the stop took effect.
TEST(PlayerPcm, StopThenPlayContinuesFromTheReadersPosition) {
    for (const bool wait_for_stop : {false, true}) {
        PlayedAudio played(4.0);         // four times real time
        const auto pcm = ramp16(40000);  // 5 s at 8000 Hz
        PcmSource source;
        source.add({1, 16, 8000, pcm});
        audio::PlayerPcm player;
        audio::connect(source, &player);
        ASSERT_TRUE(player.play());
        std::this_thread::sleep_for(150ms);
        player.stop();
        EXPECT_TRUE(player.is_finished());
        if (wait_for_stop) {
            for (int i = 0; i < 2000 && player.queued_frames() != 0; ++i)
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(20ms);
        }
        const size_t resume_at = source.served();
        ASSERT_TRUE(player.play());
        ASSERT_TRUE(wait_finished(player));

        // What was heard: a prefix of the source, then its rest from some point on.
        const auto heard = played.bytes();
        // Compared in whole samples: a byte of one sample may equal a byte of another.
        size_t prefix = 0;
        while (prefix + 1 < heard.size() && heard[prefix] == pcm[prefix] &&
               heard[prefix + 1] == pcm[prefix + 1])
            prefix += 2;
        const size_t tail = heard.size() - prefix;
        ASSERT_LE(tail, pcm.size());
        EXPECT_TRUE(std::equal(heard.begin() + long(prefix), heard.end(), pcm.end() - long(tail)))
            << "after the restart the source plays on to its end"
            << (wait_for_stop ? " (after the stop)" : " (at once)");
        if (wait_for_stop) {
            EXPECT_EQ(pcm.size() - tail, resume_at) << "resumed exactly where the reader was";
            EXPECT_LT(prefix, resume_at) << "the stop dropped what the player held";
        }
    }
}

// The frames still held by the player are those pulled but not yet heard, so
// the reader's position minus them is what the listener hears now.
TEST(PlayerPcm, QueuedFramesTellWhatIsHeard) {
    PlayedAudio played(1.0);
    PcmSource source;
    source.add({1, 16, 8000, ramp16(40000)});
    audio::PlayerPcm player;
    audio::connect(source, &player);
    ASSERT_TRUE(player.play());
    std::this_thread::sleep_for(500ms);
    const int64_t heard = int64_t(source.served() / 2) - player.queued_frames();
    const auto played_frames = int64_t(played.size() / 2);
    EXPECT_GT(played_frames, 2000);
    EXPECT_NEAR(double(heard), double(played_frames), 800.0);  // far below one 16384-frame pull
    // Destroying a playing player stops it and ends its thread.
}

// When no device can be opened for the stream, the player does not hang in
// playing: it finishes as after the end of the data.
TEST(PlayerPcm, FinishesWhenTheDeviceCannotOpen) {
    PlayedAudio played;
    PcmSource source;
    source.add({3, 16, 8000, std::vector<uint8_t>(6000)});  // three channels
    audio::PlayerPcm player;
    audio::connect(source, &player);
    ASSERT_TRUE(player.play());
    EXPECT_TRUE(wait_finished(player, 5s));
    EXPECT_EQ(played.size(), 0u);
}

TEST(PlayerPCMDeathTest, PushingIntoThePlayerIsFatal) {
    EXPECT_EXIT(
        {
            audio::PlayerPcm player;
            player.on_data(audio::Block{});
        },
        testing::ExitedWithCode(platform::kFatalErrorExitCode), "");
}
