#include "app/waveform/peak_wave_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/waveform/control_waveform.h"
#include "skinned_form_fixture.h"

namespace app {
namespace {

constexpr host::Pixel kBackground = host::rgb(10, 10, 10);
constexpr host::Pixel kUnplayed = host::rgb(0, 200, 0);
constexpr host::Pixel kPending = host::rgb(90, 90, 90);

const char* const kSkin = R"({
  "version": "Tunelathe_1.1", "resolutions": [[240, 320]],
  "forms": {"FormWave": {"properties": {"Size": [240, 268]}, "controls": {
    "pbPosition": {"class": "Waveform", "listed": false, "properties": {
      "Position": [0, 10], "Size": [200, 51],
      "Background": {"color": "#0A0A0A"}, "Unplayed": {"color": "#00C800"},
      "Pending": {"color": "#5A5A5A"}}}
  }}}
})";

std::vector<audio::PeakPair> pairs(int count, std::int8_t level) {
    return std::vector<audio::PeakPair>(count,
                                        audio::PeakPair{static_cast<std::int8_t>(-level), level});
}

TEST(PeakWaveSource, FollowsTheTrackAsItFillsAndIsReplaced) {
    audio::PeakTrack track;
    app::PeakWaveSource source(track);
    EXPECT_TRUE(source.update());  // the first look takes the empty track
    EXPECT_EQ(source.length(), 0);

    track.reset(100, 400);
    const std::vector<audio::PeakPair> quiet = pairs(100, 10);
    track.append(quiet.data(), 100);
    ASSERT_TRUE(source.update());
    const std::uint32_t first = source.generation();
    EXPECT_EQ(source.length(), 400);
    EXPECT_EQ(source.filled(), 100);
    EXPECT_FALSE(source.update());  // nothing new

    const std::vector<audio::PeakPair> loud = pairs(50, 100);
    track.append(loud.data(), 50);
    ASSERT_TRUE(source.update());
    EXPECT_EQ(source.generation(), first);  // more pairs: the same generation
    EXPECT_EQ(source.filled(), 150);
    skinner::WaveSpan span;
    ASSERT_TRUE(source.span(90, 110, span));
    EXPECT_EQ(span.min, -100);
    EXPECT_EQ(span.max, 100);
    ASSERT_TRUE(source.span(140, 400, span));  // cut to the filled pairs
    EXPECT_EQ(span.max, 100);
    EXPECT_FALSE(source.span(150, 400, span));
    EXPECT_FALSE(source.span(-5, 0, span));

    // The exact overview replaces the rough one at once: a new generation.
    track.replace(pairs(380, 20), true);
    ASSERT_TRUE(source.update());
    EXPECT_NE(source.generation(), first);
    EXPECT_EQ(source.filled(), 380);
    ASSERT_TRUE(source.span(100, 120, span));
    EXPECT_EQ(span.max, 20);

    // A length that grows moves every column.
    const std::uint32_t before = source.generation();
    track.set_expected(500);
    ASSERT_TRUE(source.update());
    EXPECT_NE(source.generation(), before);
    EXPECT_EQ(source.length(), 500);
}

class PartialOverview : public skin_tests::SkinnedFormFixture {};

// While the worker is still on the song's first part, the view draws what
// is known and the middle line for the rest; the next pairs fill in on poll.
TEST_F(PartialOverview, TheViewDrawsTheFilledPartOfARealTrack) {
    load(kSkin);
    std::unique_ptr<skinner::Form> form = this->form(u"FormWave");
    skinner::ControlWaveform view(*form, u"pbPosition");
    audio::PeakTrack track;
    app::PeakWaveSource source(track);
    track.reset(100, 2000);  // 20 s, 10 pairs for each of the 200 columns
    const std::vector<audio::PeakPair> loud = pairs(500, 127);
    track.append(loud.data(), 500);
    source.update();
    view.set_source(&source);
    host::Surface s = paint(view);
    keep_png(s, "waveform_partial_track");
    EXPECT_EQ(s.at(0, 12), kUnplayed);
    EXPECT_EQ(s.at(49, 12), kUnplayed);  // the last column of the 500 pairs
    EXPECT_EQ(s.at(50, 35), kPending);
    EXPECT_EQ(s.at(50, 12), kBackground);
    EXPECT_EQ(s.at(199, 35), kPending);

    track.append(loud.data(), 500);
    ASSERT_TRUE(source.update());
    ASSERT_TRUE(view.poll());
    s = paint(view);
    EXPECT_EQ(s.at(99, 12), kUnplayed);
    EXPECT_EQ(s.at(100, 35), kPending);
}

}  // namespace
}  // namespace app
