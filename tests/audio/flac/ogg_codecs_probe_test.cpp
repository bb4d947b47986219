// open_audio_source tells the three Ogg codecs and native FLAC apart by their
// contents: the Vorbis reader leaves FLAC and Opus streams to their readers,
// and a misleading name changes nothing.
#include <gtest/gtest.h>

#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "host/core/text.h"
#include "support/temp_dir.h"

using namespace codec_support;

// One stereo WAV is encoded four ways, and each file gets an extension that belongs to another
// codec or container, so only its contents can send it to the right reader.
TEST(OggCodecs, EachFileGoesToTheReaderOfItsCodec) {
    testing_support::TempDir dir;
    const auto file = [&](const char* name) { return dir.path() / name; };
    // Wraps the path in single quotes so the command line keeps it as one argument even when the
    // temporary folder's path holds spaces.
    const auto q = [&](const char* name) { return "'" + file(name).string() + "'"; };
    ASSERT_TRUE(make_wav(file("s.wav"), 44100, 2, 1));
    ASSERT_TRUE(run("flac -s -o " + q("flac.ogg") + " " + q("s.wav")));
    // --ogg puts the FLAC stream in an Ogg container, yet the file is named as an MP3.
    ASSERT_TRUE(run("flac -s --ogg -o " + q("oggflac.mp3") + " " + q("s.wav")));
    ASSERT_TRUE(run("opusenc --quiet " + q("s.wav") + " " + q("opus.ogg")));
    ASSERT_TRUE(run("oggenc -Q -o " + q("vorbis.opus") + " " + q("s.wav")));
    const std::pair<const char*, const char*> cases[] = {{"flac.ogg", "FLAC"},
                                                         {"oggflac.mp3", "FLAC"},
                                                         {"opus.ogg", "Opus"},
                                                         {"vorbis.opus", "Vorbis"}};
    for (const auto& [name, format] : cases) {
        SCOPED_TRACE(name);
        // Starting from damaged rather than none makes the check below prove that
        // open_audio_source wrote a result into why.
        audio::OpenFailure why = audio::OpenFailure::damaged;
        auto source = audio::open_audio_source(device_path(file(name)), &why);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(why, audio::OpenFailure::none);
        EXPECT_EQ(host::utf16_to_utf8(source->format_name()), format);
        // Every one of the four encodings is expected to keep both channels of the source WAV.
        EXPECT_EQ(source->reader()->channels(), 2);
    }
}
