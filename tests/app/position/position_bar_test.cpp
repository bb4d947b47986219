/*
 * Checks that a skinned position bar turns a stylus x into a value across its inner width. It also
 * checks that taps and drags are reported without moving the bar, and that the fragment and the
 * cursor are painted from the three picture slices.
 */
#include "app/position/position_bar.h"

#include <gtest/gtest.h>

#include "skin/button/skinned_form_fixture.h"

namespace {

constexpr host::Pixel kRight = host::rgb(220, 220, 220), kLeft = host::rgb(0, 150, 0),
                      kMiddle = host::rgb(200, 0, 0);

const char* const kSkin = R"({
  "version": "Tunelathe_1.1", "resolutions": [[240, 320]], "pictures": ["bar"],
  "forms": {"FormMain": {"properties": {"Size": [240, 268]}, "controls": {
    "pbPosition": {"class": "PositionBar", "properties": {"Position": [20, 100], "Size": [200, 10],
      "BorderMin": [10, 0], "TrackWidth": 8,
      "Right": {"picture": "bar", "rect": [0, 0, 4, 4], "stretch": true},
      "Left": {"picture": "bar", "rect": [4, 0, 4, 4], "stretch": true},
      "Middle": {"picture": "bar", "rect": [8, 0, 4, 4], "stretch": true}}}
  }}}
})";

class PositionBarTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        const host::Pixel cells[] = {kRight, kLeft, kMiddle};
        // The 12 x 4 picture holds three cells, each 4 pixels wide and one colour, matching the
        // Right, Left and Middle rects of the skin.
        picture("bar", 12, 4, [&](int x, int) { return cells[x / 4]; });
        load(kSkin);
        form_ = form(u"FormMain");
        bar = std::make_unique<app::PositionBar>(*form_, u"pbPosition");
    }
    std::unique_ptr<skinner::Form> form_;
    std::unique_ptr<app::PositionBar> bar;
};

TEST_F(PositionBarTest, TapsReportTheValueUnderTheStylus) {
    struct Case {
        int from_left;
        double value;
    };
    // The inner span starts BorderMin (10) past the bar's left edge and is 200 - 2 x 10 = 180
    // wide. So 100 from the left gives (100 - 10) / 180 = 0.5, and anything before or beyond the
    // span clamps.
    const Case cases[] = {{0, 0.0},           {10, 0.0},  {100, 0.5},
                          {189, 179.0 / 180}, {190, 1.0}, {250, 1.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(bar->value_at({20 + c.from_left, 105}), c.value) << c.from_left;
    // A tap and a drag report; the bar itself does not move.
    form_->on_pointer_down({120, 105}, false);
    form_->on_pointer_move({210, 105});
    form_->on_pointer_up({210, 105});
    form_->on_pointer_move({30, 105});
    // The down at 120 gives 0.5 and the drag to 210 gives 1.0; the move after the pointer is up
    // reports nothing.
    EXPECT_EQ(recorder.positions, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(bar->first(), 0.0);
    // A double tap does not seek.
    bar->on_pointer_down({125, 105}, true);
    EXPECT_EQ(recorder.positions.size(), 2u);
}

TEST_F(PositionBarTest, PaintsTheFragmentAndTheCursor) {
    bar->set(0.25, 0.25);
    const host::Surface s = paint(*bar);
    keep_png(s, "position_bar_cursor");
    // Inner left edge at 30: "Left" is 45 wide, "Middle" 8 wide from 41 on.
    EXPECT_EQ(s.at(30, 105), kLeft);
    EXPECT_EQ(s.at(70, 105), kLeft);
    // 45 is a quarter of the 180-pixel span and 8 is the skin's TrackWidth, so the cursor covers
    // 71 to 78.
    EXPECT_EQ(s.at(71, 105), kMiddle);
    EXPECT_EQ(s.at(78, 105), kMiddle);
    EXPECT_EQ(s.at(79, 105), kRight);
    EXPECT_EQ(s.at(20, 105), kRight);

    bar->set(-1, 2);  // clamped: the fragment covers the whole inner width
    EXPECT_EQ(bar->first(), 0.0);
    EXPECT_EQ(bar->second(), 1.0);
    const host::Surface whole = paint(*bar);
    EXPECT_EQ(whole.at(30, 105), kMiddle);
    EXPECT_EQ(whole.at(213, 105), kMiddle);
    EXPECT_EQ(whole.at(214, 105), kRight);
}

}  // namespace
