/*
 * Tests the ID3v1 tag parser on 128-byte tags that tag() builds and places at the end of a byte
 * buffer: fields trimmed of trailing spaces and zeros, text cut at its first zero, the track and
 * genre bytes, and refusal when the last 128 bytes are not a whole tag.
 */
#include "audio/mp3/id3v1_tag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Fixed layout: "TAG" at 0, title at 3, artist at 33, year at 93, comment at 97 (each text up to
// 30 bytes), genre at 127; a nonzero track goes in byte 126 with byte 125 left zero.
std::string tag(const std::string& title, const std::string& comment = "", int track = 0) {
    std::string t(128, '\0');
    std::memcpy(t.data(), "TAG", 3);
    std::memcpy(t.data() + 3, title.data(), std::min<size_t>(title.size(), 30));
    std::memcpy(t.data() + 33, "Artist", 6);
    std::memcpy(t.data() + 93, "1999", 4);
    std::memcpy(t.data() + 97, comment.data(), std::min<size_t>(comment.size(), 30));
    if (track) t[126] = static_cast<char>(track);
    t[127] = 17;
    return t;
}

bool parse(audio::Id3v1Tag& out, const std::string& bytes) {
    return out.parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(Id3v1Tag, ReadsFieldsCutAtTrailingSpacesAndZeros) {
    audio::Id3v1Tag t;
    // 500 bytes of junk come first; only the last 128 bytes are the tag.
    ASSERT_TRUE(parse(t, std::string(500, 'x') + tag("My Song   ", "note", 7)));
    EXPECT_EQ(t.title, "My Song");
    EXPECT_EQ(t.artist, "Artist");
    EXPECT_EQ(t.year, "1999");
    EXPECT_EQ(t.comment, "note");
    EXPECT_EQ(t.track, 7);
    EXPECT_EQ(t.genre, 17);
}

TEST(Id3v1Tag, TitleCutAtItsFirstZero) {
    std::string bytes = tag("abc");
    bytes[3 + 4] = 'z';  // "abc\0z": the text ends at the zero
    audio::Id3v1Tag t;
    ASSERT_TRUE(parse(t, bytes));
    EXPECT_EQ(t.title, "abc");
}

TEST(Id3v1Tag, SpacesOnlyGiveAnEmptyTitle) {
    audio::Id3v1Tag t;
    ASSERT_TRUE(parse(t, tag(std::string(30, ' '))));
    EXPECT_EQ(t.title, "");
}

TEST(Id3v1Tag, NeedsTheWholeTag) {
    audio::Id3v1Tag t;
    // 300 bytes with no "TAG" where the tag would start, and a tag one byte short at 127, are both
    // refused.
    EXPECT_FALSE(parse(t, std::string(300, 'x')));
    EXPECT_FALSE(parse(t, tag("cut").substr(0, 127)));
    // "TAG" inside the title is not the tag; the real one in front of it is.
    ASSERT_TRUE(parse(t, std::string(40, 'x') + tag("TAGALONG")));
    EXPECT_EQ(t.title, "TAGALONG");
}

}  // namespace
