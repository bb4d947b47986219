// The playback chain as the main form builds it: a source opened from a file,
// the fade window, the player; what reaches the sound device is compared with
// the file's own PCM.
#include <gtest/gtest.h>

#include "audio/player/fade_window.h"
#include "audio/player/player_pcm.h"
#include "audio/source/open_audio_source.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "played_audio.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> play_file(const std::filesystem::path& path) {
    PlayedAudio played;
    host::mount(u"\\Played", path.parent_path());
    auto source =
        audio::open_audio_source(u"\\Played\\" + host::utf8_to_utf16(path.filename().string()));
    EXPECT_TRUE(source) << path;
    if (!source) return {};
    audio::FadeWindow fade;
    audio::PlayerPcm player;
    audio::connect(*source->output(), &fade);
    audio::connect(fade, &player);
    EXPECT_TRUE(player.play());
    EXPECT_TRUE(wait_finished(player));
    return played.bytes();
}

std::string wav_file(const std::vector<uint8_t>& pcm, int channels, int bits, int rate) {
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t align = uint32_t(channels * bits / 8);
    return "RIFF" + u32(36 + uint32_t(pcm.size())) + "WAVEfmt " + u32(16) + u16(1) +
           u16(uint32_t(channels)) + u32(uint32_t(rate)) + u32(uint32_t(rate) * align) +
           u16(align) + u16(uint32_t(bits)) + "data" + u32(uint32_t(pcm.size())) +
           std::string(pcm.begin(), pcm.end());
}

}  // namespace

TEST(PlaybackChain, WavReachesTheDeviceBitExact) {
    testing_support::TempDir dir;
    // 1.3 s of 44.1 kHz stereo that never repeats a frame.
    std::vector<uint8_t> pcm;
    for (uint32_t i = 0; i < 57330; ++i)
        for (uint32_t v : {i * 7u, ~i * 13u}) pcm.insert(pcm.end(), {uint8_t(v), uint8_t(v >> 8)});
    testing_support::write_file(dir.path() / "sweep.wav", wav_file(pcm, 2, 16, 44100));
    EXPECT_EQ(play_file(dir.path() / "sweep.wav"), pcm);

    // A real file with tag chunks after its audio: only the data chunk plays.
    const std::filesystem::path real = TL_TESTDATA_DIR "/taglib/duplicate_tags.wav";
    const std::string bytes = testing_support::read_file(real);
    ASSERT_EQ(bytes.compare(36, 4, "data"), 0);
    const std::vector<uint8_t> data(bytes.begin() + 44, bytes.begin() + 44 + 14700);
    EXPECT_EQ(play_file(real), data);
}

// An MP3 plays exactly as our own decoder gives it, frame after frame.
TEST(PlaybackChain, Mp3ReachesTheDeviceAsDecoded) {
    for (const char* name : {"taglib/bladeenc.mp3", "tinytag/cbr.mp3"}) {
        const std::filesystem::path path = std::filesystem::path(TL_TESTDATA_DIR) / name;
        host::mount(u"\\Decoded", path.parent_path());
        auto source = audio::open_audio_source(u"\\Decoded\\" +
                                               host::utf8_to_utf16(path.filename().string()));
        ASSERT_TRUE(source) << name;
        ASSERT_EQ(source->format_name(), u"mp3");
        std::vector<uint8_t> decoded;
        for (audio::Block b = source->output()->pull(16384); !b.empty();
             b = source->output()->pull(16384))
            decoded.insert(decoded.end(), b.data.data(), b.data.data() + b.length());
        ASSERT_GT(decoded.size(), 20000u);
        EXPECT_NE(std::count(decoded.begin(), decoded.end(), 0), long(decoded.size()));
        EXPECT_EQ(play_file(path), decoded) << name;
    }
}
