/*
 * Checks draw_app_icon at three sizes. Each icon must be a square ARGB buffer of size times size
 * pixels, with a transparent corner outside the rounded tile and an opaque tile pixel whose blue
 * byte is greater than its red.
 */
#include <gtest/gtest.h>

#include "app/startup/app_icon.h"

namespace {

TEST(AppIcon, TheArtworkWithItsAlphaAtAnySize) {
    for (int size : {64, 32, 128}) {
        SCOPED_TRACE(size);
        const app::AppIcon icon = app::draw_app_icon(size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.argb.size(), static_cast<size_t>(size * size));
        auto at = [&](int x, int y) { return icon.argb[static_cast<size_t>(y) * size + x]; };
        EXPECT_EQ(at(0, 0) >> 24, 0u) << "outside the rounded tile";
        EXPECT_EQ(at(size / 8, size / 2) >> 24, 0xFFu);
        // The tile is dark navy, blue above red.
        const uint32_t tile = at(size / 8, size / 2);
        EXPECT_GT(tile & 0xFF, (tile >> 16) & 0xFF);
    }
    // Size 0 gives an icon of size 0.
    EXPECT_EQ(app::draw_app_icon(0).size, 0);
}

}  // namespace
