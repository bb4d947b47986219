#include "skin/waveform/control_waveform.h"

#include <gtest/gtest.h>

#include <vector>

#include "skinned_form_fixture.h"

namespace skinner {
namespace {

constexpr host::Pixel kBackground = host::rgb(10, 10, 10);
constexpr host::Pixel kShade = host::rgb(20, 20, 80);
constexpr host::Pixel kUnplayed = host::rgb(0, 200, 0);
constexpr host::Pixel kPlayed = host::rgb(200, 0, 0);
constexpr host::Pixel kPending = host::rgb(90, 90, 90);
constexpr host::Pixel kMark = host::rgb(255, 255, 255);
constexpr host::Pixel kPrevious = host::rgb(150, 150, 0);
constexpr host::Pixel kHead = host::rgb(255, 0, 255);

// A 100 x 51 view at (20, 40): one column per slice of a 100-slice sound.
const char* const kSkin = R"({
  "version": "Tunelathe_1.1", "resolutions": [[240, 320]],
  "forms": {"FormWave": {"properties": {"Size": [240, 268]}, "controls": {
    "wvSong": {"class": "Waveform", "listed": false, "properties": {
      "Position": [20, 40], "Size": [100, 51],
      "Background": {"color": "#0A0A0A"}, "Shade": {"color": "#141450"},
      "Unplayed": {"color": "#00C800"}, "Played": {"color": "#C80000"},
      "Pending": {"color": "#5A5A5A"}, "Mark": {"color": "#FFFFFF"},
      "Previous": {"color": "#969600"}, "Head": {"color": "#FF00FF"}}}
  }}}
})";

// Slices whose min/max the test sets; `filled` of them are known.
struct Slices : WaveformSource {
    std::vector<WaveSpan> spans;
    std::int64_t known = 0;
    std::uint32_t gen = 1;
    std::uint32_t generation() const override { return gen; }
    std::int64_t length() const override { return static_cast<std::int64_t>(spans.size()); }
    std::int64_t filled() const override { return known; }
    bool span(std::int64_t first, std::int64_t last, WaveSpan& out) const override {
        if (first >= known) return false;
        out = spans[first];
        for (std::int64_t i = first + 1; i < std::min(last, known); ++i) {
            out.min = std::min(out.min, spans[i].min);
            out.max = std::max(out.max, spans[i].max);
        }
        return true;
    }
};

class ControlWaveformTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        load(kSkin);
        form_ = form(u"FormWave");
        wave = std::make_unique<ControlWaveform>(*form_, u"wvSong");
        // Full scale everywhere: every column spans the whole height.
        source.spans.assign(100, WaveSpan{-128, 127});
    }
    std::unique_ptr<Form> form_;
    std::unique_ptr<ControlWaveform> wave;
    Slices source;
};

TEST_F(ControlWaveformTest, KnownSlicesAreDrawnAndTheRestWaitsOnTheMiddleLine) {
    source.known = 40;
    source.spans[10] = {-10, 10};  // a quiet slice: a short column around the middle
    wave->set_source(&source);
    host::Surface s = paint(*wave);
    keep_png(s, "waveform_partial");
    EXPECT_EQ(s.at(20, 41), kUnplayed);    // column 0, full scale
    EXPECT_EQ(s.at(59, 89), kUnplayed);    // column 39
    EXPECT_EQ(s.at(30, 65), kUnplayed);    // the quiet slice's middle
    EXPECT_EQ(s.at(30, 45), kBackground);  // above it
    EXPECT_EQ(s.at(60, 65), kPending);     // column 40: not known yet
    EXPECT_EQ(s.at(60, 45), kBackground);
    EXPECT_EQ(s.at(119, 65), kPending);
    EXPECT_EQ(s.at(120, 65), host::kWhite);  // outside the view

    // More slices arrive: only their columns are asked to repaint.
    source.known = 100;
    EXPECT_TRUE(wave->poll());
    EXPECT_FALSE(wave->poll());
    EXPECT_EQ(paint(*wave).at(60, 45), kUnplayed);
}

TEST_F(ControlWaveformTest, FragmentShadeMarksAndHeadHaveTheirColours) {
    source.known = 100;
    source.spans.assign(100, WaveSpan{-2, 2});  // leaves room above and below the wave
    wave->set_source(&source);
    wave->set_marks(0.2, 0.6, 0.4);
    wave->set_previous(0.8, 0.9);
    const host::Surface s = paint(*wave);
    keep_png(s, "waveform_marks");
    struct Case {
        int x, y;
        host::Pixel colour;
        const char* what;
    };
    const Case cases[] = {
        {30, 45, kBackground, "before the fragment"},
        {30, 65, kPlayed, "wave before the head"},
        {50, 45, kShade, "inside the fragment"},
        {85, 65, kUnplayed, "wave after the head"},
        {90, 45, kBackground, "after the fragment"},
        {40, 45, kMark, "start mark"},
        {80, 45, kMark, "end mark"},
        {60, 45, kHead, "play head"},
        {100, 45, kPrevious, "remembered start"},
        {110, 45, kPrevious, "remembered end"},
    };
    for (const Case& c : cases) EXPECT_EQ(s.at(c.x, c.y), c.colour) << c.what;
}

TEST_F(ControlWaveformTest, AZoomedWindowSpreadsFewSlicesAndLeavesWhatLiesOutsideEmpty) {
    source.known = 100;
    source.spans.assign(100, WaveSpan{0, 0});
    source.spans[50] = {-128, 127};
    wave->set_source(&source);
    // 10 slices over 100 pixels, starting 5 slices before the sound.
    wave->set_window(-0.05, 0.05);
    wave->set_marks(0.0, 0.5, ControlWaveform::kNone);
    host::Surface s = paint(*wave);
    EXPECT_EQ(s.at(30, 45), kBackground);  // before the sound: nothing
    EXPECT_EQ(s.at(30, 65), kBackground);
    EXPECT_EQ(s.at(70, 45), kMark);      // START at x 20 + 50
    EXPECT_EQ(s.at(80, 64), kUnplayed);  // a silent slice: one line
    EXPECT_DOUBLE_EQ(wave->value_at({70, 60}), 0.0);
    EXPECT_NEAR(wave->value_at({120, 60}), 0.05, 1e-12);

    // The loud slice 50 fills ten columns when the window centres on it.
    wave->set_window(0.45, 0.55);
    wave->set_marks(ControlWaveform::kNone, ControlWaveform::kNone, ControlWaveform::kNone);
    s = paint(*wave);
    for (int x = 71; x < 79; ++x) EXPECT_EQ(s.at(x, 41), kUnplayed) << x;
    EXPECT_EQ(s.at(68, 41), kBackground);
    EXPECT_EQ(s.at(81, 41), kBackground);
}

TEST_F(ControlWaveformTest, EmptyAndHugeSoundsDrawSensibly) {
    // No source and a source of no length: background and nothing else.
    host::Surface s = paint(*wave);
    EXPECT_EQ(s.at(60, 65), kBackground);
    source.spans.clear();
    wave->set_source(&source);
    wave->set_marks(0.0, 1.0, 0.5);
    s = paint(*wave);
    EXPECT_EQ(s.at(30, 45), kShade);
    EXPECT_EQ(wave->value_at({70, 60}), 0.5);

    // Five hours at 100 slices a second: each column takes the loudest of its 18,000.
    source.spans.assign(5 * 3600 * 100, WaveSpan{0, 0});
    source.spans[18000 * 30 + 9000] = {-128, 127};
    source.known = static_cast<std::int64_t>(source.spans.size());
    ++source.gen;
    wave->set_marks(ControlWaveform::kNone, ControlWaveform::kNone, ControlWaveform::kNone);
    EXPECT_TRUE(wave->poll());
    s = paint(*wave);
    EXPECT_EQ(s.at(50, 41), kUnplayed);
    EXPECT_EQ(s.at(49, 41), kBackground);
    EXPECT_EQ(s.at(51, 41), kBackground);
}

TEST_F(ControlWaveformTest, TapsAndDragsReportTheFractionAndADisabledViewIgnoresThem) {
    source.known = 100;
    wave->set_source(&source);
    form_->on_pointer_down({70, 60}, false);
    form_->on_pointer_move({95, 60});
    form_->on_pointer_move({500, 60});  // dragged past the end: the end
    form_->on_pointer_up({500, 60});
    form_->on_pointer_move({30, 60});  // no longer dragging
    EXPECT_EQ(recorder.positions, (std::vector<double>{0.5, 0.75, 1.0}));
    EXPECT_EQ(wave->head(), ControlWaveform::kNone);  // it never moves by itself

    wave->set_enabled(false);
    form_->on_pointer_down({70, 60}, false);
    EXPECT_EQ(recorder.positions.size(), 3u);
}

}  // namespace
}  // namespace skinner
