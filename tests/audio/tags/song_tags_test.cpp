// Titles and artists of real tagged files (as ffprobe reads them), the file
// name where there is no title, and hostile tags that must stay harmless.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "audio/tags/song_tags.h"
#include "codec_support.h"
#include "host/core/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

audio::SongTags tags_of(const fs::path& file) {
    return audio::read_song_tags(codec_support::device_path(file));
}

std::string utf8(const std::u16string& s) {
    return host::utf16_to_utf8(s);
}

}  // namespace

TEST(SongTags, RealFilesInEveryTagFormat) {
    struct Case {
        const char* file;
        const char* title;
        const char* artist;
    };
    const Case cases[] = {
        {"mutagen/id3v1v2-combined.mp3", "cosmic american",
         "Anais Mitchell"},                                                // ID3v2.4 over ID3v1
        {"mutagen/id3v22-test.mp3", "cosmic american", "Anais Mitchell"},  // ID3v2.2
        {"mutagen/bad-xing.mp3", "09-28-2001", "Ito Kazunori"},
        {"taglib/itunes10.mp3", "iTunes10MP3", "Artist"},
        {"taglib/ilst-is-last.m4a", "Intro", "Pearl Jam"},  // MP4 items
        {"taglib/zero-length-mdat.m4a", "Sine wave 440Hz", ""},
        {"taglib/has-tags.m4a", "has-tags", "Test Artist"},  // no title: the file name
        {"taglib/no-tags.flac", "no-tags", ""},
    };
    for (const Case& c : cases) {
        const fs::path file = fs::path(TL_TESTDATA_DIR) / c.file;
        if (!fs::exists(file)) GTEST_SKIP() << "no test data";
        const audio::SongTags tags = tags_of(file);
        EXPECT_EQ(utf8(tags.title), c.title) << c.file;
        EXPECT_EQ(utf8(tags.artist), c.artist) << c.file;
    }
}

// Vorbis comments in Ogg Vorbis, Opus and FLAC, as ffmpeg writes them.
TEST(SongTags, VorbisCommentsInEveryContainer) {
    testing_support::TempDir dir;
    const fs::path wav = dir.path() / "tone.wav";
    ASSERT_TRUE(codec_support::make_wav(wav, 48000, 2, 0.5));
    for (const char* name : {"t.ogg", "t.opus", "t.flac"}) {
        const fs::path out = dir.path() / name;
        ASSERT_TRUE(codec_support::run("ffmpeg -nostdin -v error -y -i '" + wav.string() +
                                       "' -metadata 'title=Grüße – 着信音 ♪' -metadata "
                                       "'artist=Zoë Ångström' '" +
                                       out.string() + "'"));
        const audio::SongTags tags = tags_of(out);
        EXPECT_EQ(utf8(tags.title), "Grüße – 着信音 ♪") << name;
        EXPECT_EQ(utf8(tags.artist), "Zoë Ångström") << name;
        EXPECT_TRUE(tags.tagged);
    }
}

// A 2000-character title is cut to the cap; a title of nothing but control
// characters and spaces falls back to the file name.
TEST(SongTags, LongAndControlTitles) {
    const fs::path flac = fs::path(TL_TESTDATA_DIR) / "taglib/zero-sized-padding.flac";
    if (!fs::exists(flac)) GTEST_SKIP() << "no test data";
    const audio::SongTags tags = tags_of(flac);
    EXPECT_EQ(tags.title, std::u16string(audio::kMaxChars, u'X'));

    testing_support::TempDir dir;
    const fs::path wav = dir.path() / "Ring me.wav";
    ASSERT_TRUE(codec_support::make_wav(wav, 8000, 1, 0.2));
    const fs::path tagged = dir.path() / "ctl.mp3";
    ASSERT_TRUE(codec_support::run("ffmpeg -nostdin -v error -y -i '" + wav.string() +
                                   "' -metadata title=\"$(printf '\\001\\002 \\007')\" -metadata "
                                   "artist=\"$(printf 'A\\tB\\033')\" '" +
                                   tagged.string() + "'"));
    const audio::SongTags ctl = tags_of(tagged);
    EXPECT_EQ(utf8(ctl.title), "ctl");
    EXPECT_FALSE(ctl.tagged);
    EXPECT_EQ(utf8(ctl.artist), "AB");
    EXPECT_EQ(utf8(tags_of(wav).title), "Ring me");
}

TEST(SongTags, CleaningKeepsTextWhole) {
    struct Case {
        std::u16string in;
        size_t max;
        std::u16string out;
    };
    const Case cases[] = {
        {u"  Title\r\n", 256, u"Title"},
        {u"A\u0085B\u007FC", 256, u"ABC"},  // C1 and DEL controls
        {u"Zoë Ångström ♪", 256, u"Zoë Ångström ♪"},
        {u"ab\U0001F3B5", 3, u"ab"},  // never half a surrogate pair
        {u"abcdef", 3, u"abc"},
        {u"\u00A0\u3000", 256, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(audio::clean_tag_text(c.in, c.max), c.out) << utf8(c.in);
}

// Hostile tags: an ID3v2 header claiming a huge size, a tag with garbage
// frames, an empty file, a folder. None crash or stall; each names the file.
TEST(SongTags, HostileFilesFallBackToTheName) {
    testing_support::TempDir dir;
    std::string huge = "ID3\x04\x00\x00\x7f\x7f\x7f\x7f";
    huge += std::string(4096, '\xff');
    std::string garbage = "ID3\x03\x00\x00\x00\x00\x10\x00";
    for (int i = 0; i < 200; ++i) garbage += "TIT2\x7f\xff\xff\xff\x00\x00\x01\xff\xfe";
    garbage.resize(10 + 0x800 + 100, 'z');
    const std::pair<const char*, std::string> files[] = {{"huge.mp3", huge},
                                                         {"garbage.mp3", garbage},
                                                         {"empty.ogg", ""},
                                                         {"x.m4a", "\0\0\0\x08moov"}};
    for (const auto& [name, bytes] : files) {
        testing_support::write_file(dir.path() / name, bytes);
        const auto start = std::chrono::steady_clock::now();
        const audio::SongTags tags = tags_of(dir.path() / name);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << name;
        EXPECT_EQ(utf8(tags.title), fs::path(name).stem().string());
    }
    fs::create_directories(dir.path() / "folder.mp3");
    EXPECT_EQ(utf8(tags_of(dir.path() / "folder.mp3").title), "folder");
}
