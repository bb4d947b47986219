/*
 * Checks how ControlProgress draws a bar for a value and maps a pointer position back to a value,
 * on a form of a compiled test skin whose bar picture holds one colour per look. Each test builds
 * the control by name from the form, sets a value or feeds pointer events through the form, then
 * paints the control alone and reads pixels or the listener's records. Fill, thumb and background
 * positions are worked out from L, the bar's length minus the thumb size.
 */
#include "skin/button/control_progress.h"

#include <gtest/gtest.h>

#include "skinned_form_fixture.h"

namespace skinner {
namespace {

// Each colour fills one 4-pixel cell of the 16 x 4 bar picture, so the skin's rects at x 0, 4, 8
// and 12 pick these four colours in this order.
constexpr host::Pixel kBackground = host::rgb(220, 220, 220);
constexpr host::Pixel kFill = host::rgb(0, 0, 200);
constexpr host::Pixel kThumb = host::rgb(0, 0, 0);
constexpr host::Pixel kThumbDisabled = host::rgb(120, 120, 120);

const char* const kSkin = R"({
  "version": "Tunelathe_1.1", "resolutions": [[240, 320]], "pictures": ["bar"],
  "forms": {"FormBars": {"properties": {"Size": [240, 268]}, "controls": {
    "prgRight": {"class": "Progress", "properties": {"Position": [10, 100], "Size": [100, 10],
      "TrackSize": 10, "Orientation": 3,
      "Background": {"picture": "bar", "rect": [0, 0, 4, 4], "stretch": true},
      "Progress": {"picture": "bar", "rect": [4, 0, 4, 4], "stretch": true},
      "Track": {"picture": "bar", "rect": [8, 0, 4, 4], "stretch": true},
      "TrackDisabled": {"picture": "bar", "rect": [12, 0, 4, 4], "stretch": true}}},
    "prgUp": {"class": "Progress", "properties": {"Position": [200, 10], "Size": [10, 100],
      "TrackSize": 10, "Orientation": 2,
      "Background": {"picture": "bar", "rect": [0, 0, 4, 4], "stretch": true},
      "Progress": {"picture": "bar", "rect": [4, 0, 4, 4], "stretch": true},
      "Track": {"picture": "bar", "rect": [8, 0, 4, 4], "stretch": true}}},
    "prgWide": {"class": "Progress", "properties": {"Position": [10, 150], "Size": [20, 10],
      "TrackSize": 30, "Orientation": 3,
      "Background": {"picture": "bar", "rect": [0, 0, 4, 4], "stretch": true},
      "Track": {"picture": "bar", "rect": [8, 0, 4, 4], "stretch": true}}}
  }}}
})";

class ControlProgressTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        // cells[x / 4] paints columns 0..3 background, 4..7 fill, 8..11 thumb and 12..15 disabled
        // thumb, matching the Background, Progress, Track and TrackDisabled rects.
        const host::Pixel cells[] = {kBackground, kFill, kThumb, kThumbDisabled};
        picture("bar", 16, 4, [&](int x, int) { return cells[x / 4]; });
        load(kSkin);
        bars = form(u"FormBars");
    }
    std::unique_ptr<Form> bars;
};

TEST_F(ControlProgressTest, FillAndThumbFollowTheValue) {
    ControlProgress bar(*bars, u"prgRight");
    bar.set_value(0.5);
    host::Surface s = paint(bar);
    keep_png(s, "progress_half");
    // L = 100 - 10; the fill is 45 wide, the thumb starts 45 from the left edge.
    EXPECT_EQ(s.at(10, 105), kFill);
    // The bar spans x 10..109, so with L = 90 and value 0.5 the fill ends at 10 + 45 - 1 = 54 and
    // the 10-pixel thumb covers 55..64.
    EXPECT_EQ(s.at(54, 105), kFill);
    EXPECT_EQ(s.at(55, 105), kThumb);
    EXPECT_EQ(s.at(64, 105), kThumb);
    EXPECT_EQ(s.at(65, 105), kBackground);
    EXPECT_EQ(s.at(109, 105), kBackground);
    bar.set_enabled(false);
    // Disabling changes the thumb's look: prgRight's TrackDisabled rect supplies the grey cell.
    EXPECT_EQ(paint(bar).at(60, 105), kThumbDisabled);
}

TEST_F(ControlProgressTest, BottomToTopFillsFromTheBottom) {
    ControlProgress bar(*bars, u"prgUp");
    bar.set_value(0.25);
    const host::Surface s = paint(bar);
    // L = 90: the background covers the top 67 pixels, the thumb the next 10.
    EXPECT_EQ(s.at(205, 10), kBackground);
    EXPECT_EQ(s.at(205, 76), kBackground);
    EXPECT_EQ(s.at(205, 77), kThumb);
    EXPECT_EQ(s.at(205, 86), kThumb);
    // The fill takes the remaining 23 rows, 87..109, so 67 + 10 + 23 makes up the bar's 100-pixel
    // height.
    EXPECT_EQ(s.at(205, 87), kFill);
    EXPECT_EQ(s.at(205, 109), kFill);
}

TEST_F(ControlProgressTest, ValuesFromPointsAndSetValue) {
    ControlProgress right(*bars, u"prgRight"), up(*bars, u"prgUp");
    struct Case {
        ControlProgress* bar;
        host::Point point;
        double value;
    };
    // The expected values fit (x - 10 - 5) / 90 for prgRight and (110 - y - 5) / 90 for prgUp,
    // clamped to 0..1: x 60 gives 45 / 90 = 0.5, while x 0 and x 300 fall outside and clamp to 0
    // and 1.
    const Case cases[] = {
        {&right, {15, 105}, 0.0}, {&right, {60, 105}, 0.5},  {&right, {105, 105}, 1.0},
        {&right, {0, 105}, 0.0},  {&right, {300, 105}, 1.0}, {&up, {205, 105}, 0.0},
        {&up, {205, 60}, 0.5},    {&up, {205, 15}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.bar->value_at(c.point), c.value) << c.point.x << "," << c.point.y;

    // The slider reports where the user points and does not move by itself.
    bars->on_pointer_down({60, 105}, false);
    bars->on_pointer_move({105, 105});
    bars->on_pointer_up({105, 105});
    bars->on_pointer_move({15, 105});
    EXPECT_EQ(recorder.positions, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(right.value(), 0.0);

    const int before = recorder.value_changes;
    // Values above 1 are clamped: 1.7 is stored as 1.0, which counts as one change, and setting
    // 1.0 again reports nothing more.
    right.set_value(1.7);
    EXPECT_EQ(right.value(), 1.0);
    right.set_value(1.0);
    EXPECT_EQ(recorder.value_changes, before + 1);
}

// A thumb longer than the bar leaves a negative length: nothing is drawn.
TEST_F(ControlProgressTest, AThumbWiderThanTheBarDrawsNothing) {
    ControlProgress wide(*bars, u"prgWide");
    wide.set_value(0.5);
    const host::Surface s = paint(wide);
    // prgWide is 20 wide with a 30-pixel thumb, so L = -10, and every pixel across x 0..59 on its
    // row stays the surface's white.
    for (int x = 0; x < 60; ++x) EXPECT_EQ(s.at(x, 155), host::kWhite) << x;
    // Even at the bar's middle, a negative length maps the point to 0.
    EXPECT_EQ(wide.value_at({20, 155}), 0.0);
}

}  // namespace
}  // namespace skinner
