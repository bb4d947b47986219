/*
 * Checks the drawing helpers behind the shell's buttons, bars and dimming, each painting over a
 * known backdrop and reading single pixels back. paint_button draws through a DeviceContext at a
 * given scale and honours its clip. gradient_at gives one row's colour of a top-to-bottom
 * gradient, and dim darkens a rectangle placed by the context's origin.
 */
#include <gtest/gtest.h>

#include "host/shell/chrome_shapes.h"

using namespace host;
using namespace host::chrome;

namespace {

constexpr Pixel kBackdrop = rgb(0x40, 0x80, 0x20);

TEST(ChromeShapes, ButtonsKeepTheirEdgeCornersAndHighlightAtEveryScale) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Surface s(80 * scale, 40 * scale, kBackdrop);
        DeviceContext dc(s);
        const Rect r(4 * scale, 4 * scale, 60 * scale, 24 * scale);
        paint_button(dc, r, ButtonState::rest, scale);
        // The rounded corner leaves what lies beneath; the edge is scale pixels wide.
        EXPECT_EQ(s.at(r.x, r.y), kBackdrop);
        EXPECT_EQ(s.at(r.right() - 1, r.bottom() - 1), kBackdrop);
        const int mid = r.y + r.height / 2;
        // At scale 2 the edge covers columns r.x and r.x + 1 at mid-height, and the column after
        // them is fill.
        for (int i = 0; i < scale; ++i) EXPECT_EQ(s.at(r.x + i, mid), kSurfaceEdge);
        EXPECT_NE(s.at(r.x + scale, mid), kSurfaceEdge);
        // The row just inside the top edge is the highlight; the row just inside the bottom edge
        // has the surface gradient's bottom colour.
        EXPECT_EQ(s.at(r.x + r.width / 2, r.y + scale), kSurfaceHighlight);
        EXPECT_EQ(s.at(r.x + r.width / 2, r.bottom() - scale - 1), kSurface.bottom);
        // The arc is smoothed: some corner pixels blend the edge into the backdrop.
        int blended = 0;
        // Counts pixels in the corner square, kCornerRadius * scale on a side, that are neither
        // backdrop, edge nor highlight; at least 2 * scale of them must exist.
        for (int y = r.y; y < r.y + kCornerRadius * scale; ++y)
            for (int x = r.x; x < r.x + kCornerRadius * scale; ++x)
                blended += s.at(x, y) != kBackdrop && s.at(x, y) != kSurfaceEdge &&
                           s.at(x, y) != kSurfaceHighlight;
        EXPECT_GE(blended, 2 * scale);
    }
}

TEST(ChromeShapes, StatesFillAsTheyShouldAndTheClipHolds) {
    struct Case {
        ButtonState state;
        Pixel centre_fill;
        Pixel text;
    };
    const Case cases[] = {
        {ButtonState::pressed, kPressed, kAccentText},
        {ButtonState::disabled, kSurfaceDisabled, kTextDisabled},
    };
    for (const Case& c : cases) {
        Surface s(40, 20, kBackdrop);
        DeviceContext dc(s);
        dc.set_clip(Rect(0, 0, 20, 20));  // the right half is outside
        paint_button(dc, Rect(0, 0, 40, 20), c.state, 1);
        // The pixel at (10,10) lies inside the clip and shows the state's fill; the pixel at
        // (30,10) lies outside it and keeps the backdrop.
        EXPECT_EQ(s.at(10, 10), c.centre_fill);
        EXPECT_EQ(s.at(30, 10), kBackdrop);
        EXPECT_EQ(button_text(c.state), c.text);
    }
}

TEST(ChromeShapes, GradientsAndDimming) {
    EXPECT_EQ(gradient_at(kTopBar, 0, 26), kTopBar.top);
    // With 26 rows, row 0 has the top colour and row 25 the bottom.
    EXPECT_EQ(gradient_at(kTopBar, 25, 26), kTopBar.bottom);
    EXPECT_EQ(gradient_at(kTopBar, 0, 1), kTopBar.top);  // one row: no division by zero
    Surface s(4, 4, rgb(0xFF, 0xFF, 0xFF));
    DeviceContext dc(s);
    dc.set_origin({1, 1});
    // With origin (1,1), the rectangle (0,0,2,2) covers surface pixels (1,1) to (2,2), so (0,0)
    // and (3,3) stay white.
    dim(dc, Rect(0, 0, 2, 2));
    // White keeps 55 % of each channel: 255 * 0.55 = 140.25, which rounds to 0x8C.
    EXPECT_EQ(s.at(1, 1), rgb(0x8C, 0x8C, 0x8C));  // black at 45 %
    EXPECT_EQ(s.at(0, 0), rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(s.at(3, 3), rgb(0xFF, 0xFF, 0xFF));
}

}  // namespace
