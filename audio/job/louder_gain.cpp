#include "audio/job/louder_gain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/job/encoder_probe.h"
#include "audio/job/loudness_sink.h"
#include "audio/job/true_peak_limiter.h"

namespace audio {

namespace {

// The sum of squares of samples [from, from + n), with the envelope.
double energy(const float* s, int64_t from, int64_t n, const FadeEnvelope& envelope) {
    const int64_t body_end = envelope.frames() - envelope.tail();
    double sum = 0;
    if (from >= envelope.head() && from + n <= body_end) {
        // Eight running sums, so the loop needs no chain of additions.
        float part[8] = {};
        int64_t i = 0;
        for (; i + 8 <= n; i += 8)
            for (int k = 0; k < 8; ++k) part[k] += s[from + i + k] * s[from + i + k];
        for (float p : part) sum += p;
        for (; i < n; ++i) sum += double(s[from + i]) * s[from + i];
        return sum;
    }
    for (int64_t i = 0; i < n; ++i) {
        const double v = s[from + i] * envelope.gain(from + i);
        sum += v * v;
    }
    return sum;
}

double db_to_gain(double db) {
    return std::pow(10.0, db / 20);
}

}  // namespace

LouderGain::LouderGain(const LoudnessSink& measured, int32_t rate, double max_gain_db)
    : measured_(measured), rate_(rate), max_gain_db_(max_gain_db) {
    const std::vector<float>& kept = measured.kept();
    const int64_t n = measured.segment_frames();
    const size_t whole = std::min(measured.segment_energies().size(), kept.size() / size_t(n));
    plain_.resize(whole);
    for (size_t i = 0; i < whole; ++i)
        plain_[i] = energy(kept.data(), int64_t(i) * n, n, measured.envelope());
}

double LouderGain::gated_loudness(const std::vector<double>& segments) {
    constexpr double kAbsolute = 1.1724653045822963e-07;  // -70 LUFS: 10^((-70 + 0.691) / 10)
    std::vector<double> blocks;
    for (size_t i = 3; i < segments.size(); ++i)
        blocks.push_back((segments[i - 3] + segments[i - 2] + segments[i - 1] + segments[i]) / 4);
    double sum = 0;
    int64_t count = 0;
    for (double b : blocks)
        if (b >= kAbsolute) sum += b, ++count;
    if (count == 0) return -std::numeric_limits<double>::infinity();
    const double relative = sum / double(count) * 0.1;  // 10 LU below
    sum = 0;
    count = 0;
    for (double b : blocks)
        if (b >= kAbsolute && b >= relative) sum += b, ++count;
    return -0.691 + 10 * std::log10(sum / double(count));
}

double LouderGain::loudness_of(const std::vector<float>& out, double gain,
                               double* untouched) const {
    // Each segment's K-weighted energy scales with the energy the gain and
    // the limiter left in it: the limiter's gain moves slowly beside the
    // K-weighting's reach, so it scales all of a segment's band alike.
    const std::vector<double>& k_weighted = measured_.segment_energies();
    const int64_t n = measured_.segment_frames();
    std::vector<double> scaled(k_weighted.begin(), k_weighted.end());
    const double square = gain * gain;
    double all = 0, free = 0;
    for (size_t i = 0; i < scaled.size(); ++i) {
        if (i >= plain_.size() || plain_[i] <= 0) {
            scaled[i] *= square;
            continue;
        }
        const double ratio =
            energy(out.data(), int64_t(i) * n, n, measured_.envelope()) / plain_[i];
        scaled[i] *= ratio;
        all += scaled[i];
        if (ratio > 0.98 * square) free += scaled[i];
    }
    if (untouched) *untouched = all > 0 ? free / all : 1;
    return gated_loudness(scaled);
}

LouderGain::Result LouderGain::choose(double target_lufs, double ceiling, std::vector<float>& out,
                                      double from_db, double from_slope) const {
    Result result;
    result.aim_lufs = target_lufs;
    result.ceiling = ceiling;
    out.clear();
    const std::vector<float>& kept = measured_.kept();
    const double plain = gated_loudness(measured_.segment_energies());
    if (kept.empty() || !std::isfinite(plain)) return result;

    const double first_db = std::clamp(target_lufs - plain, -max_gain_db_, max_gain_db_);
    const double top_db = std::min(first_db + kMaxPushDb, max_gain_db_);
    float peak = 0;
    for (float v : kept) peak = std::max(peak, std::fabs(v));
    // Inter-sample peaks stay within about 3 dB of the samples' own: below
    // that the limiter would not act, and the plain gain is exact.
    if (peak * db_to_gain(first_db) * 1.42 < ceiling) {
        result.gain = db_to_gain(first_db);
        out.resize(kept.size());
        for (size_t i = 0; i < kept.size(); ++i) out[i] = float(kept[i] * result.gain);
        result.lufs = plain + first_db;
        return result;
    }

    const int64_t n = static_cast<int64_t>(kept.size());
    TruePeakLimiter sizing(rate_, ceiling);
    // The peaks the limiter judges scale with the gain: worked out once,
    // they serve every run, at every gain and ceiling.
    if (peaks_.empty()) TruePeakLimiter::true_peaks(kept.data(), n, n + sizing.window(), peaks_);
    double db = std::isnan(from_db) ? first_db : std::clamp(from_db, first_db - kMaxPushDb, top_db);
    double last_db = 0, last_lufs = 0;
    for (int run = 0; run < 5; ++run) {
        out.clear();
        TruePeakLimiter limiter(rate_, ceiling);
        limiter.limit(kept.data(), peaks_.data(), n, float(db_to_gain(db)), out);
        double untouched = 1;
        const double lufs = loudness_of(out, db_to_gain(db), &untouched);
        result = {db_to_gain(db), lufs, false, run + 1, target_lufs, ceiling, result.slope};
        // The slope between the last two runs, kept even when this one lands:
        // a later choice near here starts from it.
        if (run > 0 && db != last_db && std::isfinite(lufs))
            result.slope = std::clamp((lufs - last_lufs) / (db - last_db), 0.1, 1.0);
        const double shortfall = target_lufs - lufs;
        if (std::fabs(shortfall) < 0.1 || !std::isfinite(lufs)) break;
        if (shortfall > 0 && db >= top_db) {
            result.ceiling_wins = true;
            break;
        }
        // Loudness rises by less than the gain where the limiter acts: the
        // slope between the last two runs says by how much; at first, the
        // share of the loudness from segments the limiter left alone (those
        // follow the gain, the others hardly), unless an earlier choice near
        // here measured the slope: that saves a run.
        double slope = from_slope > 0 ? std::clamp(from_slope, 0.1, 1.0)
                                      : std::clamp(untouched + 0.1, 0.2, 1.0);
        if (run > 0 && db != last_db) slope = result.slope;
        last_db = db;
        last_lufs = lufs;
        db = std::clamp(db + shortfall / slope, first_db - kMaxPushDb, top_db);
    }
    return result;
}

LouderGain::Result LouderGain::settle(double target_lufs, double ceiling_db, double decoded_peak_db,
                                      int32_t bitrate, std::vector<float>& out) const {
    Result result = choose(target_lufs, db_to_gain(ceiling_db), out);
    const int64_t n = measured_.segment_frames();
    constexpr int64_t kPieceSegments = 15;  // 1.5 s
    const int64_t segments = int64_t(out.size()) / n;
    if (out.empty() || result.runs == 0 || segments < 4) return result;

    // The probe: 1.5 s of the limited fragment around its loudest peak before
    // the limiter, where the limiter works hardest and the encoder smears the
    // sharpest attack. The encoder's noise rises with how hard the limiter
    // works, so it is probed at the gain found, not the plain one.
    const std::vector<float>& kept = measured_.kept();
    size_t loudest = 0;
    float top = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        const float a = std::fabs(kept[i]);
        if (a > top) top = a, loudest = i;
    }
    const int64_t span = std::min(kPieceSegments, segments);
    const int64_t first = std::clamp(int64_t(loudest) / n - span / 3, int64_t{0}, segments - span);
    std::vector<float> piece(size_t(span * n));
    for (size_t i = 0; i < piece.size(); ++i) {
        const int64_t at = first * n + int64_t(i);
        piece[i] = float(out[size_t(at)] * measured_.envelope().gain(at));
    }
    const EncoderProbe::Effect effect =
        EncoderProbe::measure(piece.data(), int64_t(piece.size()), rate_, bitrate);
    if (!effect.ok) return result;

    // The ceiling that keeps the decoded peaks where they may be. It only
    // ever lowers the first one: a short probe can miss the attack the
    // encoder smears most (the decoded ringtone is judged as well).
    const double ceiling = std::clamp(decoded_peak_db - std::max(effect.overshoot_db, 0.0),
                                      ceiling_db - 3.0, ceiling_db);
    // Aimed higher (or lower) by what the encoder takes off (or adds: its
    // noise on white noise).
    const double aim = target_lufs - std::clamp(effect.loudness_db, -2.0, 2.0);
    if (ceiling < ceiling_db - 0.05 || std::fabs(aim - target_lufs) > 0.05) {
        // The loudness follows the gain by the slope the first choice
        // measured (where the limiter acts, by less than a dB per dB).
        const double slope = result.slope > 0 ? std::clamp(result.slope, 0.1, 1.0) : 1.0;
        const double from_db = 20 * std::log10(result.gain) + (aim - target_lufs) / slope;
        result = choose(aim, db_to_gain(ceiling), out, from_db, result.slope);
    }
    result.lufs += effect.loudness_db;
    return result;
}

}  // namespace audio
