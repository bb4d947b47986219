/*
 * Checks audio::Buffer, a counted view of shared bytes. Copies and slices point into one storage
 * and raise its use count. The first write through a view that others share copies just that
 * view's bytes, while a sole owner writes in place. Slices and write_at are cut to the view's
 * length, and the Block helper frames counts only whole frames.
 */
#include "audio/flow/buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/flow/block.h"

using audio::frames;

namespace {

// Reads a buffer's visible bytes as text so contents can be compared with string literals.
std::string text(const audio::Buffer& b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.length());
}

audio::Buffer from(const std::string& s) {
    return audio::Buffer(s.data(), s.size());
}

TEST(Buffer, CopiesAndSlicesShareStorageUntilWritten) {
    audio::Buffer a = from("abcdef");
    audio::Buffer b = a;
    audio::Buffer middle = a.slice(2, 3);
    // a, b and middle all hold the one storage, so the count is three.
    EXPECT_EQ(a.use_count(), 3);
    EXPECT_EQ(middle.data(), a.data() + 2);
    EXPECT_EQ(text(middle), "cde");

    // Writing through a shared view copies just that view's bytes first.
    b.writable_data()[0] = 'X';
    EXPECT_EQ(text(a), "abcdef");
    EXPECT_EQ(text(b), "Xbcdef");
    // Once b has its own copy, only a and middle share the first storage.
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(b.use_count(), 1);

    uint8_t* own = b.writable_data();
    EXPECT_EQ(own, b.data()) << "a sole owner writes in place";
}

TEST(Buffer, SlicesAreCutToTheView) {
    audio::Buffer a = from("abcdef");
    // From offset 4 of six bytes only two remain, so a length of 100 is cut to "ef"; a start past
    // the end gives an empty view.
    EXPECT_EQ(text(a.slice(4, 100)), "ef");
    EXPECT_TRUE(a.slice(9, 2).empty());
    // slice(1, 4) is "bcde"; slicing that again clamps to its own three remaining bytes, not to
    // the parent's.
    EXPECT_EQ(text(a.slice(1, 4).slice(1, 10)), "cde");
}

TEST(Buffer, AssignmentKeepsSourceAliveWhenItIsPartOfItself) {
    audio::Buffer a = from("abcdef");
    a = a.slice(3, 3);  // the only other reference is the temporary
    EXPECT_EQ(text(a), "def");
    audio::Buffer& same = a;
    // Assigning a buffer to itself through a reference must leave both its contents and its count
    // unchanged.
    a = same;
    EXPECT_EQ(text(a), "def");
    EXPECT_EQ(a.use_count(), 1);
}

TEST(Buffer, FillAndWriteAt) {
    audio::Buffer a(5);
    a.fill('.');
    EXPECT_EQ(text(a), ".....");
    // Only the bytes that fit are copied and their count returned: two of "xyz" from offset 3 of
    // five, none at offset 5.
    EXPECT_EQ(a.write_at(3, from("xyz")), 2u);
    EXPECT_EQ(text(a), "...xy");
    EXPECT_EQ(a.write_at(5, from("q")), 0u);
    audio::Buffer shared = a;
    // shared holds the same storage here, so this write has to copy before it changes anything.
    a.write_at(0, from("A"));
    EXPECT_EQ(text(shared), "...xy") << "write_at must not write into shared storage";
}

// A frame is channels times the sample's bytes, with bits rounded up to whole bytes: 12 bytes of 3
// channels at 12 bits (2 bytes each) is 12 / 6 = 2 frames.
TEST(Block, FramesCountsWholeFrames) {
    struct Case {
        size_t bytes;
        int32_t channels, bits;
        int64_t frames;
    } cases[] = {
        {0, 2, 16, 0},    // empty, whatever the format
        {10, 2, 16, 2},   // a partial frame does not count
        {7, 1, 8, 7},     // 8-bit mono
        {12, 3, 12, 2},   // 12 bits take two bytes
        {100, 0, 16, 0},  // no frame size: no frames
    };
    for (const Case& c : cases) {
        audio::Block block{audio::Buffer(c.bytes), c.channels, c.bits, 44100};
        EXPECT_EQ(frames(block), c.frames) << c.bytes << " bytes " << c.channels << "x" << c.bits;
    }
}

}  // namespace
