#pragma once
// LouderGain: the gain that brings a measured fragment to the "louder" level's
// integrated loudness under the true-peak limiter, and the fragment limited
// at that gain.
//
// A limiter takes loudness off what it limits, so the gain the plain measure
// asks for falls short wherever the limiter acts. The fragment is run through
// the limiter at a gain, the loudness of the result worked out from the
// measuring pass's 100 ms segment energies (each scaled by the energy the
// limiter left in it) and gated as libebur128 gates them, and the gain moved
// by the shortfall along the slope found, until it lands within 0.1 LU; the
// last run's samples are the ringtone's. Where the limiter would have to crush
// the signal to get there (a fragment of sparse clicks, say) the ceiling wins:
// the gain stops kMaxPushDb above the plain one and the ringtone stays
// quieter than the target.
#include <cstdint>
#include <limits>
#include <vector>

namespace audio {

class LoudnessSink;

class LouderGain {
public:
    // The most the gain may rise above the plain measure's to make up for the
    // limiter, in dB.
    static constexpr double kMaxPushDb = 15.0;

    struct Result {
        double gain = 1;
        double lufs = 0;            // the loudness worked out for the output
        bool ceiling_wins = false;  // the target was out of the limiter's reach
        int runs = 0;               // limiter runs over the fragment
        double aim_lufs = 0;        // the loudness aimed at before the encoder
        double ceiling = 1;         // the limiter's ceiling, linear
        double slope = 0;           // LU per dB between the last two runs (0: one run)
    };

    // `max_gain_db`: the most any gain may be.
    LouderGain(const LoudnessSink& measured, int32_t rate, double max_gain_db);

    // Fills `out` with the kept fragment at the chosen gain, limited to the
    // linear true-peak `ceiling` (without the envelope). A fragment the sink
    // did not keep, or silent, gives gain 1 and an empty `out`. The first
    // try is at `from_db` when given, else at the plain measure's gain; its
    // step follows `from_slope` (a slope found before, near there) when given.
    Result choose(double target_lufs, double ceiling, std::vector<float>& out,
                  double from_db = std::numeric_limits<double>::quiet_NaN(),
                  double from_slope = 0) const;

    // choose() for the MP3 the encoder will make of `out` at `bitrate`: after
    // a first choice under `ceiling_db`, 1.5 s of it around the loudest peak
    // are probed through the encoder (EncoderProbe), and the fragment is
    // limited again, from the gain found, under the ceiling that leaves room
    // below `decoded_peak_db` for the overshoot found (never above
    // `ceiling_db`), aiming higher by the loudness the encoder takes off.
    // `lufs` in the result is then what the decoded ringtone should measure.
    Result settle(double target_lufs, double ceiling_db, double decoded_peak_db, int32_t bitrate,
                  std::vector<float>& out) const;

    // Integrated loudness (LUFS) of a signal from its 100 ms segments' K-weighted
    // energies: 400 ms blocks every 100 ms, gated at -70 LUFS and then 10 LU
    // below the mean of what passed. Minus infinity when nothing passes.
    static double gated_loudness(const std::vector<double>& segment_energies);

private:
    // The loudness of `out` (the kept samples at `gain`, limited), and the
    // share of it from segments the limiter left alone.
    double loudness_of(const std::vector<float>& out, double gain, double* untouched) const;

    const LoudnessSink& measured_;
    int32_t rate_;
    double max_gain_db_;
    std::vector<double> plain_;  // each segment's energy of the kept samples (with the envelope)
    // The true peak the limiter judges at each kept sample, at unity gain:
    // worked out on the first run that needs it.
    mutable std::vector<float> peaks_;
};

}  // namespace audio
