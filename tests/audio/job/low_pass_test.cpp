/*
 * Checks the low-pass filter by feeding one-second sine tones through it in uneven blocks and a
 * final flush, then comparing the output's level and sample positions with the input. A 16.5 kHz
 * cut-off at 44.1 kHz must leave 1 kHz and 12 kHz almost unchanged, must cut 19.5 kHz by at least
 * 25 dB, and must add no delay. A filter whose cut-off reaches half the rate must report itself
 * inactive and copy its input exactly.
 */
#include "audio/job/low_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;

std::vector<float> tone(double hz, size_t n, double amplitude = 0.5) {
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = float(amplitude * std::sin(2 * M_PI * hz * i / kRate));
    return s;
}

// In uneven pieces, as blocks come, then flushed.
std::vector<float> filter(audio::LowPass& low_pass, const std::vector<float>& in) {
    std::vector<float> out;
    for (size_t at = 0; at < in.size();) {
        // Block sizes follow 1 + at % 997, clipped to what remains: at 0 a block of 1, at 1 a
        // block of 2, at 3 a block of 4. Block edges therefore fall at many different offsets.
        const size_t n = std::min<size_t>(in.size() - at, 1 + at % 997);
        low_pass.process(in.data() + at, int64_t(n), out);
        at += n;
    }
    // Flush hands out what the filter still holds, which is what lets the output length equal the
    // input's, even for input shorter than the filter.
    low_pass.flush(out);
    return out;
}

double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

TEST(LowPass, KeepsTheBandInPlaceAndDropsWhatIsAbove) {
    struct Case {
        double hz;
        double min_db, max_db;  // output level against input, between the edges
    } cases[] = {{1000, -0.1, 0.1}, {12000, -0.5, 0.3}, {19500, -200, -25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        audio::LowPass low_pass(16500, kRate);
        ASSERT_TRUE(low_pass.active());
        const std::vector<float> in = tone(c.hz, kRate);
        const std::vector<float> out = filter(low_pass, in);
        ASSERT_EQ(out.size(), in.size()) << "as many samples out as in";
        // kTaps samples are left out at each end, where start-up and flush differ from a steady
        // tone.
        const size_t edge = audio::LowPass::kTaps;
        const double db =
            20 * std::log10(rms(out, edge, out.size() - edge) / rms(in, edge, in.size() - edge));
        EXPECT_GE(db, c.min_db);
        EXPECT_LE(db, c.max_db);
        if (c.hz == 1000) {
            // No delay: each sample stays where it was.
            double worst = 0;
            for (size_t i = edge; i + edge < in.size(); ++i)
                worst = std::max(worst, double(std::fabs(out[i] - in[i])));
            EXPECT_LT(worst, 0.005);
        }
    }
}

TEST(LowPass, ShortSignalsAndCutOffsAboveTheBandPassInFull) {
    audio::LowPass low_pass(16500, kRate);
    const std::vector<float> short_one = {0.5f, -0.25f, 0.125f};  // shorter than the delay
    EXPECT_EQ(filter(low_pass, short_one).size(), short_one.size());

    // 11025 Hz is half of 22050 Hz, so nothing lies above the cut-off and the filter stays
    // inactive.
    audio::LowPass none(11025, 22050);  // the encoder keeps the whole band
    EXPECT_FALSE(none.active());
    const std::vector<float> in = tone(5000, 5000);
    EXPECT_EQ(filter(none, in), in) << "bit for bit";
}

}  // namespace
