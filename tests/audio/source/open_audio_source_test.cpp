/*
 * Tests open_audio_source, which picks a reader by probing a file's contents, reports through an
 * optional OpenFailure out-parameter why it refused a file, and names the source after the file.
 * Each test writes its files under an isolated home, so that device paths such as
 * "\\music\\tune.mp3" resolve there; the checks then look at the format name, the reader's
 * geometry and what its output pulls.
 */
#include "audio/source/open_audio_source.h"

#include <gtest/gtest.h>

#include "audio/wav/wav_bytes.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "support/temp_dir.h"

namespace {

TEST(OpenAudioSource, ProbesTheContentsNotTheName) {
    testing_support::IsolatedHome home;
    // A WAV stored under an .mp3 name must still open as PCM.
    testing_support::write_file(home.root() / "music" / "tune.mp3",
                                wav_bytes::pcm(1, 8000, 16, std::string(800, '\1')));
    // Text under a .wav name must be refused, so the extension decides nothing.
    testing_support::write_file(home.root() / "music" / "notes.wav", "just some text\n");

    auto source = audio::open_audio_source(u"\\music\\tune.mp3");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format_name(), u"PCM");
    EXPECT_EQ(source->display_name(), u"tune.mp3");
    ASSERT_TRUE(source->reader());
    // A PCM reader's length counts bytes, so 800 data bytes give 800.
    EXPECT_EQ(source->reader()->length(), 800);
    ASSERT_TRUE(source->output());
    EXPECT_EQ(audio::frames(source->output()->pull(100)), 100)
        << "PCM comes straight from the reader";

    EXPECT_FALSE(audio::open_audio_source(u"\\music\\notes.wav"));
    // A file that does not exist gives no source either.
    EXPECT_FALSE(audio::open_audio_source(u"\\music\\missing.wav"));
}

// A refused file says why, as telling as any reader could say it.
TEST(OpenAudioSource, RefusalsSayWhy) {
    using namespace wav_bytes;
    testing_support::IsolatedHome home;
    const std::string data(400, '\1');
    const std::string pcm16 = wav_bytes::pcm(2, 44100, 16, data);
    struct Case {
        const char* name;
        std::string bytes;
        audio::OpenFailure why;
    } cases[] = {
        {"notes.wav", "just some text, nothing like audio\n", audio::OpenFailure::not_audio},
        {"empty.wav", "", audio::OpenFailure::not_audio},
        {"mp3-in.wav", riff(chunk("fmt ", fmt16(0x55, 2, 44100, 0)) + chunk("data", data)),
         audio::OpenFailure::unsupported},
        {"gsm-44k.wav",
         riff(chunk("fmt ", fmt16(49, 1, 44100, 0) + u16(2) + u16(320)) + chunk("fact", u32(320)) +
              chunk("data", data)),
         audio::OpenFailure::unsupported},
        {"cut.wav", pcm16.substr(0, 30), audio::OpenFailure::damaged},
        {"no-data.wav", riff(chunk("fmt ", fmt16(1, 2, 44100, 16))), audio::OpenFailure::damaged},
        {"no-channels.wav", riff(chunk("fmt ", fmt16(1, 0, 44100, 16)) + chunk("data", data)),
         audio::OpenFailure::damaged},
    };
    for (const Case& c : cases) {
        testing_support::write_file(home.root() / c.name, c.bytes);
        // Seeded with none, so the expectation below proves the call wrote the reason.
        audio::OpenFailure why = audio::OpenFailure::none;
        EXPECT_FALSE(audio::open_audio_source(u"\\" + host::w(c.name), &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    audio::OpenFailure why = audio::OpenFailure::none;
    EXPECT_FALSE(audio::open_audio_source(u"\\missing.wav", &why));
    // An absent file is unreadable, which is kept apart from not_audio.
    EXPECT_EQ(why, audio::OpenFailure::unreadable);

    testing_support::write_file(home.root() / "ok.wav", pcm16);
    // Seeded with a failure, so a successful open must reset it to none.
    why = audio::OpenFailure::damaged;
    EXPECT_TRUE(audio::open_audio_source(u"\\ok.wav", &why));
    EXPECT_EQ(why, audio::OpenFailure::none);
}

// 8-bit and 16-bit PCM of one or two channels comes from the PCM reader as it
// is stored (units: bytes); other PCM from the codec reader, converted.
TEST(OpenAudioSource, WhichReaderTakesPcm) {
    testing_support::IsolatedHome home;
    struct Case {
        int channels, bits;
        const char16_t* format;
        int out_channels;
        // In the reader's units: bytes for the PCM reader, frames for the codec reader; e.g. 4800
        // data bytes of 24-bit stereo are 4800 / (3 * 2) = 800 frames, and of 16-bit six-channel
        // 4800 / (2 * 6) = 400.
        int64_t length;
    } cases[] = {
        {2, 16, u"PCM", 2, 4800},
        {1, 8, u"PCM", 1, 4800},
        {2, 24, u"PCM 24-bit", 2, 800},
        {6, 16, u"PCM 16-bit", 2, 400},
    };
    for (const Case& c : cases) {
        testing_support::write_file(home.root() / "t.wav", wav_bytes::pcm(c.channels, 8000, c.bits,
                                                                          std::string(4800, '\0')));
        auto source = audio::open_audio_source(u"\\t.wav");
        ASSERT_TRUE(source) << c.channels << " x " << c.bits;
        EXPECT_EQ(source->format_name(), c.format);
        // Six channels come out folded to two; one and two pass as they are.
        EXPECT_EQ(source->reader()->channels(), c.out_channels);
        // Converted output is 16-bit; only 8-bit input keeps its width.
        EXPECT_EQ(source->reader()->bits_per_sample(), c.bits == 8 ? 8 : 16);
        EXPECT_EQ(source->reader()->length(), c.length);
    }
}

TEST(OpenAudioSource, DisplayNameIsTheFileNameAfterEitherSeparator) {
    EXPECT_EQ(audio::file_name_of(u"\\a\\b/c.wav"), u"c.wav");
    EXPECT_EQ(audio::file_name_of(u"/a/b\\c.wav"), u"c.wav");
    EXPECT_EQ(audio::file_name_of(u"plain.wav"), u"plain.wav");
    // A path ending in a separator has an empty file name.
    EXPECT_EQ(audio::file_name_of(u"\\folder\\"), u"");
}

}  // namespace
