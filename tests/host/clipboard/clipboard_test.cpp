/*
 * Checks the host clipboard's text calls: text round-trips as UTF-16, including a character
 * outside the basic plane, and stops at an embedded null. While a ClipboardHold exists, both set
 * and get fail and leave the caller's string alone. On an SDL display the text goes through the
 * video driver's clipboard.
 */
#include <gtest/gtest.h>

#include "host/clipboard/clipboard.h"
#include "host/display/display.h"

using namespace host;

TEST(Clipboard, TextRoundTripsUpToItsTerminator) {
    ASSERT_TRUE(clipboard_set_text(u"caf\u00e9 \U0001F3B5"));
    std::u16string text;
    ASSERT_TRUE(clipboard_get_text(text));
    EXPECT_EQ(text, u"caf\u00e9 \U0001F3B5");
    // The explicit length keeps the embedded null, and only "ab" comes back.
    ASSERT_TRUE(clipboard_set_text(std::u16string(u"ab\0cd", 5)));
    ASSERT_TRUE(clipboard_get_text(text));
    EXPECT_EQ(text, u"ab");
}

TEST(Clipboard, AHeldClipboardRefusesBothWays) {
    ASSERT_TRUE(clipboard_set_text(u"kept"));
    std::u16string text = u"untouched";
    {
        // Holds the clipboard for this scope as another program would.
        ClipboardHold other_program;
        EXPECT_FALSE(clipboard_set_text(u"lost"));
        EXPECT_FALSE(clipboard_get_text(text));
        EXPECT_EQ(text, u"untouched");
    }
    ASSERT_TRUE(clipboard_get_text(text));
    EXPECT_EQ(text, u"kept");
}

// On the SDL display the desktop's clipboard is used (SDL's offscreen driver
// keeps its own copy, which is what a desktop would hand back).
TEST(Clipboard, TheSdlDisplayUsesTheDesktopClipboard) {
    std::string reason;
    if (!open_display(DisplayKind::sdl, {240, 320}, &reason)) GTEST_SKIP() << reason;
    const bool set = clipboard_set_text(u"from the desktop \u00e9");
    std::u16string text;
    const bool got = clipboard_get_text(text);
    // The display is closed before either skip, so a skipped run doesn't leave it open.
    close_display();
    if (!set) GTEST_SKIP() << "the video driver has no clipboard";
    ASSERT_TRUE(got);
    EXPECT_EQ(text, u"from the desktop \u00e9");
}
