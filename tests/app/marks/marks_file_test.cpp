#include "app/marks/marks_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using app::MarkedSong;

namespace {

const std::string kHeader = "Tunelathe marks 1\n";

TEST(MarksFile, PathsOfAnyBytesRoundTripWithoutBreakingLines) {
    const std::vector<app::MarkedSong> songs = {
        {{"/music/plain.mp3", 1234, 1700000000123456789}, {0.1, 30.1}},
        {{"/music/line\nbreak\tand %41 percent\r.mp3", 0, -5}, {12.345678901234567, 86400}},
        {{std::string("/music/\x7F\x01\xFF\xD0\xB6.wav"), UINT64_MAX, INT64_MIN}, {0, 1e-9}},
    };
    const std::string text = app::format_marks_file(songs);
    EXPECT_EQ(text.rfind(kHeader, 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_EQ(app::parse_marks_file(text), songs);
    // Songs that would not read back are not written.
    const std::vector<app::MarkedSong> bad = {
        {{"relative.mp3", 1, 1}, {0, 1}},
        {{std::string("/nul\0inside", 11), 1, 1}, {0, 1}},
        {{"/x.mp3", 1, 1}, {2, 1}},
        {{"/" + std::string(app::kMaxSongPathBytes, 'a'), 1, 1}, {0, 1}}};
    EXPECT_EQ(app::format_marks_file(bad), kHeader);
}

// Each line stands alone: a bad one is skipped, the good ones around it kept.
TEST(MarksFile, EveryFieldIsCheckedAndABadLineSkippedAlone) {
    const std::string good = "10\t20\t1.5\t2.5\t/good.mp3";
    const char* bad_lines[] = {
        "",
        "10\t20\t1.5\t2.5",                // no path
        "10\t20\t1.5\t2.5\trelative.mp3",  // not absolute
        "10\t20\t1.5\t2.5\t/a%4",          // cut escape
        "10\t20\t1.5\t2.5\t/a%zz",         // not hex
        "10\t20\t1.5\t2.5\t/a%00b",        // a NUL
        "10\t20\t1.5\t2.5\t/a\x01"
        "b",                                       // a raw control byte
        "-10\t20\t1.5\t2.5\t/a.mp3",               // negative size
        "10\t20x\t1.5\t2.5\t/a.mp3",               // trailing junk
        "10\t20\t2.5\t1.5\t/a.mp3",                // start after end
        "10\t20\t1.5\t1.5\t/a.mp3",                // empty
        "10\t20\t-0.5\t1.5\t/a.mp3",               // before the song
        "10\t20\tnan\t1.5\t/a.mp3",                // not a number
        "10\t20\t0\tinf\t/a.mp3",                  // endless
        "10\t20\t0\t1e300\t/a.mp3",                // longer than any song
        "99999999999999999999\t20\t0\t1\t/a.mp3",  // beyond 64 bits
        " 10\t20\t0\t1\t/a.mp3",                   // spaces are not numbers
    };
    for (const char* bad : bad_lines) {
        SCOPED_TRACE(bad);
        const auto songs = app::parse_marks_file(kHeader + bad + "\n" + good + "\n");
        ASSERT_EQ(songs.size(), 1u);
        EXPECT_EQ(songs[0].key.host_path, "/good.mp3");
    }
    // An over-long path is skipped too.
    EXPECT_TRUE(app::parse_marks_file(kHeader + "1\t1\t0\t1\t/" +
                                      std::string(app::kMaxSongPathBytes, 'a') + "\n")
                    .empty());
    // CR LF line ends, as an editor may leave them, and no final line end.
    EXPECT_EQ(app::parse_marks_file("Tunelathe marks 1\r\n" + good).size(), 1u);
}

TEST(MarksFile, ARepeatedPathKeepsItsLastLineAndTheNewestSongsAreKept) {
    std::string text = kHeader + "1\t1\t0\t1\t/a.mp3\n1\t1\t0\t1\t/b.mp3\n1\t1\t5\t6\t/a.mp3\n";
    auto songs = app::parse_marks_file(text);
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].key.host_path, "/b.mp3");
    EXPECT_EQ(songs[1].marks, (app::Marks{5, 6}));

    text = kHeader;
    for (std::size_t i = 0; i <= app::kMaxMarkedSongs; ++i)
        text += "1\t1\t0\t1\t/" + std::to_string(i) + "\n";
    songs = app::parse_marks_file(text);
    ASSERT_EQ(songs.size(), app::kMaxMarkedSongs);
    EXPECT_EQ(songs.front().key.host_path, "/1");
    EXPECT_EQ(songs.back().key.host_path, "/" + std::to_string(app::kMaxMarkedSongs));
}

}  // namespace
