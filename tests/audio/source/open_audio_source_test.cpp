#include "audio/source/open_audio_source.h"

#include <gtest/gtest.h>

#include "audio/wav/wav_bytes.h"
#include "host/fs/device_path.h"
#include "support/temp_dir.h"

namespace {

TEST(OpenAudioSource, ProbesTheContentsNotTheName) {
    testing_support::IsolatedHome home;
    testing_support::write_file(home.root() / "music" / "tune.mp3",
                                wav_bytes::pcm(1, 8000, 16, std::string(800, '\1')));
    testing_support::write_file(home.root() / "music" / "notes.wav", "just some text\n");

    auto source = open_audio_source(u"\\music\\tune.mp3");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format_name(), u"PCM");
    EXPECT_EQ(source->display_name(), u"tune.mp3");
    ASSERT_TRUE(source->reader());
    EXPECT_EQ(source->reader()->length(), 800);
    ASSERT_TRUE(source->output());
    EXPECT_EQ(frames(source->output()->pull(100)), 100) << "PCM comes straight from the reader";

    EXPECT_FALSE(open_audio_source(u"\\music\\notes.wav"));
    EXPECT_FALSE(open_audio_source(u"\\music\\missing.wav"));
}

TEST(OpenAudioSource, DisplayNameIsTheFileNameAfterEitherSeparator) {
    EXPECT_EQ(file_name_of(u"\\a\\b/c.wav"), u"c.wav");
    EXPECT_EQ(file_name_of(u"/a/b\\c.wav"), u"c.wav");
    EXPECT_EQ(file_name_of(u"plain.wav"), u"plain.wav");
    EXPECT_EQ(file_name_of(u"\\folder\\"), u"");
}

}  // namespace
