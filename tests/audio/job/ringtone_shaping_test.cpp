// The saved ringtone judged by independent decoders (ffmpeg, mpg123) and by
// libebur128: exact length and first sample with the Info frame, the fades'
// curve, the de-click ramps, the louder level on noise, tones and real music
// at both bitrates, and the unchanged level.
#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <optional>

#include "audio/encoder/peer_tools.h"
#include "audio/job/conversion_job.h"
#include "manifest_rows.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Mono 16-bit samples of a file at its own rate, decoded by ffmpeg (which
// mixes stereo to mono as the mean, as the ringtone does).
// With a rate, resampled by soxr (linear phase, so the samples keep their
// places).
std::vector<int16_t> ffmpeg_mono(const fs::path& path, int rate = 0) {
    const std::string resample =
        rate ? " -af aresample=resampler=soxr -ar " + std::to_string(rate) : std::string();
    const std::string raw = peers::run("ffmpeg -v error -i " + peers::quote(path) + " -ac 1" +
                                       resample + " -f s16le - 2>/dev/null");
    std::vector<int16_t> s(raw.size() / 2);
    std::memcpy(s.data(), raw.data(), s.size() * 2);
    return s;
}

double rms(const std::vector<int16_t>& s, size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n && i < s.size(); ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(n)) / 32768;
}

// The lag of `b` against `a` (b[i] ~ a[i + lag]) with the strongest
// correlation over `n` samples, searched within +-reach.
int best_lag(const std::vector<int16_t>& a, const std::vector<int16_t>& b, int n, int reach) {
    int best = 0;
    double top = -1e300;
    for (int lag = -reach; lag <= reach; ++lag) {
        double c = 0;
        for (int i = reach; i < n + reach; ++i) c += double(a[size_t(i + lag)]) * b[size_t(i)];
        if (c > top) top = c, best = lag;
    }
    return best;
}

// Noise-like but reproducible: sums of a few detuned sines under a seeded
// random walk of levels, so a correlation has one sharp peak.
std::vector<int16_t> busy_signal(int channels, int rate, double seconds, double amplitude) {
    const size_t n = size_t(seconds * rate);
    std::vector<int16_t> out(n * size_t(channels));
    uint32_t seed = 12345;
    double level = 0.5;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525 + 1013904223;
        level = std::clamp(level + ((seed >> 16) / 65536.0 - 0.5) * 0.01, 0.2, 1.0);
        const double t = double(i) / rate;
        const double v = level * (0.5 * std::sin(2 * M_PI * 311 * t) +
                                  0.3 * std::sin(2 * M_PI * 1234.5 * t + 1) +
                                  0.2 * std::sin(2 * M_PI * 2777 * t + 2));
        for (int c = 0; c < channels; ++c)
            out[i * size_t(channels) + size_t(c)] = int16_t(std::lround(v * amplitude * 32767));
    }
    return out;
}

// Reddened noise: no two stretches alike, so a correlation has one sharp
// peak, and little above 8 kHz for low bitrates to lose.
std::vector<int16_t> noise_signal(int channels, int rate, double seconds, double amplitude) {
    const size_t n = size_t(seconds * rate);
    std::vector<int16_t> out(n * size_t(channels));
    uint32_t seed = 777;
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525 + 1013904223;
        y = 0.8 * y + 0.2 * ((seed >> 8) / 8388608.0 - 1);
        for (int c = 0; c < channels; ++c)
            out[i * size_t(channels) + size_t(c)] =
                int16_t(std::lround(std::clamp(y * 2.5, -1.0, 1.0) * amplitude * 32767));
    }
    return out;
}

class RingtoneShapingTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"ffmpeg", "mpg123", "lame"})
            if (!peers::have(tool)) GTEST_SKIP() << tool << " missing";
    }
    fs::path out_path() const { return home_.root() / "ring.mp3"; }

    // Cuts [from, to) seconds (landing where a seek lands, as the cutter does).
    audio::JobOutcome cut(const std::string& name, double from, double to,
                          const audio::SaveOptions& options,
                          std::unique_ptr<audio::ConversionJob>& job) {
        const std::u16string source = u"\\" + std::u16string(name.begin(), name.end());
        int64_t start = 0, end = 0;
        {
            audio::ConversionJob probe(source, u"\\ring.mp3", 0, 0);
            audio::AudioReader& reader = *probe.source()->reader();
            reader.seek_seconds(from);
            start = reader.position();
            reader.seek_seconds(to);
            end = reader.position();
        }
        job = std::make_unique<audio::ConversionJob>(source, u"\\ring.mp3", start, end);
        job->set_options(options);
        EXPECT_TRUE(job->start());
        job->wait_for_end();
        return job->outcome();
    }

    static audio::SaveOptions bare_level() {
        audio::SaveOptions o;
        o.declick = false;
        o.level = audio::SaveOptions::Level::unchanged;
        return o;
    }

    testing_support::IsolatedHome home_;
};

TEST_F(RingtoneShapingTest, TheInfoFrameMakesDecodersPlayExactlyTheFragment) {
    struct Case {
        const char* what;
        int channels, rate, bits, out_rate;
    } cases[] = {
        {"44.1 kHz stereo, 64 kbit/s", 2, 44100, 16, 44100},
        {"22.05 kHz mono, 32 kbit/s", 1, 22050, 16, 22050},
        {"8-bit 44.1 kHz, resampled for 22.05 kHz frames", 1, 44100, 8, 22050},
        {"8 kHz mono", 1, 8000, 16, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peers::write_wav(home_.root() / "in.wav", c.channels, c.rate, c.bits,
                         peers::sine(c.channels, c.rate, c.bits, 6.0, 440, 0.5));
        std::unique_ptr<audio::ConversionJob> job;
        ASSERT_EQ(cut("in.wav", 1.234, 4.567, audio::SaveOptions{}, job),
                  audio::JobOutcome::completed);
        EXPECT_EQ(job->out_sample_rate(), c.out_rate);
        const int64_t in_samples = std::llround((4.567 - 1.234) * c.rate);
        EXPECT_NEAR(job->fragment_samples(), in_samples, 1);
        const int64_t expected =
            std::llround(double(job->fragment_samples()) * c.out_rate / c.rate);
        EXPECT_EQ(int64_t(ffmpeg_mono(out_path()).size()), expected) << "ffmpeg";
        EXPECT_EQ(int64_t(peers::decode_mp3(out_path()).size()), expected) << "mpg123";
        const std::string tag = peers::run(
            "ffprobe -v error -show_entries stream_tags=encoder "
            "-of default=nw=1:nk=1 " +
            peers::quote(out_path()));
        EXPECT_EQ(tag, "LAME3.100\n") << "ffmpeg shows the encoder only when the tag's CRC holds";
        fs::remove(out_path());
    }
}

TEST_F(RingtoneShapingTest, WithoutTheInfoFrameTheFileIsBareFrames) {
    peers::write_wav(home_.root() / "in.wav", 2, 44100, 16,
                     peers::sine(2, 44100, 16, 3.0, 440, 0.5));
    audio::SaveOptions o;
    o.info_frame = false;
    std::unique_ptr<audio::ConversionJob> job;
    ASSERT_EQ(cut("in.wav", 0.5, 2.5, o, job), audio::JobOutcome::completed);
    const peers::Mp3Facts mp3 = peers::inspect_mp3(out_path());
    EXPECT_TRUE(mp3.bare_frames);
    EXPECT_FALSE(mp3.info_tag);
    EXPECT_GT(mp3.samples, 2 * 44100) << "decoders play the encoder's delay too";
}

// The ringtone's first sample is the source's sample at START: against the
// WAV itself, and against ffmpeg's decode of MP3 sources whose LAME tag tells
// their delay (an MPEG-1 -V6 file and an MPEG-2 22.05 kHz VBR file) and of
// one without a tag, whose decode nobody trims: the warm-up frames before
// START's frame must neither leak into the ring nor be lost from it.
TEST_F(RingtoneShapingTest, TheRingtoneStartsOnStartsSample) {
    peers::write_wav(home_.root() / "src.wav", 2, 44100, 16, noise_signal(2, 44100, 12.0, 0.6));
    const std::string wav = peers::quote(home_.root() / "src.wav");
    int status = 0;
    peers::run("lame --quiet -V6 " + wav + " " + peers::quote(home_.root() / "v6.mp3"), &status);
    ASSERT_EQ(status, 0);
    peers::run(
        "lame --quiet -V6 --resample 22.05 " + wav + " " + peers::quote(home_.root() / "lsf.mp3"),
        &status);
    ASSERT_EQ(status, 0);
    peers::run("lame --quiet -t -V4 " + wav + " " + peers::quote(home_.root() / "untagged.mp3"),
               &status);
    ASSERT_EQ(status, 0);
    struct Span {
        double from, to;
    } spans[] = {{5.2, 9.7}, {0, 2.5}, {9.0, 12.0}};  // inside, from the start, to the end
    for (const char* name : {"src.wav", "v6.mp3", "lsf.mp3", "untagged.mp3"})
        for (const Span& span : spans) {
            SCOPED_TRACE(std::string(name) + " from " + std::to_string(span.from));
            std::unique_ptr<audio::ConversionJob> job;
            ASSERT_EQ(cut(name, span.from, span.to, bare_level(), job),
                      audio::JobOutcome::completed);
            // Compared at the ringtone's rate when the encoder's is lower.
            const int in_rate = job->source()->reader()->sample_rate();
            const int rate = job->out_sample_rate();
            const std::vector<int16_t> source =
                ffmpeg_mono(home_.root() / name, rate == in_rate ? 0 : rate);
            const std::vector<int16_t> ring = ffmpeg_mono(out_path());
            EXPECT_NEAR(double(job->first_sample()) / in_rate, span.from, 0.03) << "START's frame";
            const auto first = size_t(std::llround(double(job->first_sample()) * rate / in_rate));
            // ring[i] is source[first + i]: the best lag over 0.5 s is 0.
            const std::vector<int16_t> from_start(source.begin() + int64_t(first), source.end());
            EXPECT_EQ(best_lag(from_start, ring, rate / 2, 2000), 0);
            fs::remove(out_path());
        }
}

// Expected level of a steady source over [from, from + n) samples of a fade
// that rises over `fade` samples: the curve written out here on its own.
double faded_rms(int64_t from, int64_t n, int64_t fade) {
    double sum = 0;
    for (int64_t i = from; i < from + n; ++i) {
        const double t = std::min((double(i) + 0.5) / double(fade), 1.0);
        const double g = (std::pow(10.0, 3 * (t - 1)) - 0.001) / 0.999;
        sum += g * g;
    }
    return std::sqrt(sum / double(n));
}

TEST_F(RingtoneShapingTest, FadesFollowTheirCurveAndRampsLastTenMilliseconds) {
    constexpr int kRate = 44100;
    peers::write_wav(home_.root() / "in.wav", 2, kRate, 16,
                     peers::sine(2, kRate, 16, 8.0, 1000, 0.5));
    audio::SaveOptions o = bare_level();
    o.fade_in_seconds = 1;
    o.fade_out_seconds = 2;
    std::unique_ptr<audio::ConversionJob> job;
    ASSERT_EQ(cut("in.wav", 1.0, 7.0, o, job), audio::JobOutcome::completed);
    const std::vector<int16_t> ring = ffmpeg_mono(out_path());
    ASSERT_EQ(ring.size(), size_t(6 * kRate));
    const size_t window = kRate / 10;  // 100 ms
    // Levels are judged against the ringtone's own between the fades.
    const double full = rms(ring, 3 * kRate, window);
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.05);
    for (int64_t at : {0, 2 * kRate / 10, 5 * kRate / 10, 9 * kRate / 10}) {
        const double expected_in = faded_rms(at, window, kRate);
        const double expected_out = faded_rms(at, window, 2 * kRate);
        const double got_in = rms(ring, size_t(at), window) / full;
        // The fade-out mirrors: the last samples, read backwards.
        std::vector<int16_t> reversed(ring.rbegin(), ring.rend());
        const double got_out = rms(reversed, size_t(at), window) / full;
        EXPECT_NEAR(20 * std::log10(got_in), 20 * std::log10(expected_in), 1.0) << "in at " << at;
        EXPECT_NEAR(20 * std::log10(got_out), 20 * std::log10(expected_out), 1.0)
            << "out at " << at;
    }

    // The de-click ramps alone: silent at the very edge, full by 10 ms.
    o = bare_level();
    o.declick = true;
    ASSERT_EQ(cut("in.wav", 1.0, 7.0, o, job), audio::JobOutcome::completed);
    const std::vector<int16_t> clicked = ffmpeg_mono(out_path());
    const std::vector<int16_t> reversed(clicked.rbegin(), clicked.rend());
    const size_t ms = kRate / 1000;
    for (const std::vector<int16_t>* end : {&clicked, &reversed}) {
        EXPECT_LT(rms(*end, 0, ms) / full, 0.05) << "the first millisecond";
        EXPECT_NEAR(rms(*end, 4 * ms, 2 * ms) / full, 0.5, 0.12) << "halfway up at 5 ms";
        EXPECT_NEAR(rms(*end, 10 * ms, 5 * ms) / full, 1.0, 0.05) << "full after 10 ms";
    }
}

struct Loudness {
    double lufs = 0, true_peak_db = 0;
};

Loudness measure(const std::vector<int16_t>& mono, int rate) {
    ebur128_state* st = ebur128_init(1, rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_short(st, mono.data(), mono.size());
    Loudness l;
    double peak = 0;
    ebur128_loudness_global(st, &l.lufs);
    ebur128_true_peak(st, 0, &peak);
    ebur128_destroy(&st);
    l.true_peak_db = 20 * std::log10(peak);
    return l;
}

// Sparse clicks: a 2 ms burst of 3 kHz every half second over silence. Its
// integrated loudness cannot reach -12 LUFS under the ceiling: every click is
// held at the ceiling and their energy stays tiny.
std::vector<int16_t> clicks_signal(int rate, double seconds) {
    std::vector<int16_t> out(size_t(seconds * rate), 0);
    for (size_t i = 0; i < out.size(); ++i)
        if (i % size_t(rate / 2) < size_t(rate / 500))
            out[i] =
                int16_t(std::lround(0.9 * 32767 * std::sin(2 * M_PI * 3000 * double(i) / rate)));
    return out;
}

// The louder level judged as a listener's player would: the saved ringtone
// decoded by ffmpeg, measured by libebur128 (integrated loudness, true peak).
// Signals from both ends: noise (pink and reddened: much energy in the band
// the encoder drops, dense peaks for the limiter and for the encoder's noise),
// steady tones raised and lowered, and real music from the shared test data
// (a loud master, and quiet, wide-ranging pieces), each at 64 kbit/s (44.1 kHz)
// and 32 kbit/s (22.05 kHz, or an 8-bit source resampled to it).
TEST_F(RingtoneShapingTest, LouderMeansMinus12LufsUnderMinus1Dbtp) {
    enum class Source { busy_quiet, busy_loud, reddened, pink, clicks, file };
    struct Case {
        const char* what;
        Source source;
        const char* file;  // for Source::file, in the shared test data
        double from, to;
        bool ceiling_wins;  // -12 LUFS is out of the limiter's reach
    } cases[] = {
        {"a quiet tone mix is raised", Source::busy_quiet, nullptr, 1.0, 9.0, false},
        {"a full-scale one is lowered", Source::busy_loud, nullptr, 1.0, 9.0, false},
        {"reddened noise", Source::reddened, nullptr, 1.0, 9.0, false},
        {"pink noise", Source::pink, nullptr, 1.0, 11.0, false},
        {"a loud master", Source::file, "flac-test-files/08 - blocksize 65535.flac", 0.5, 10.0,
         false},
        // Peaks 20 dB above its mean: -12 LUFS would take more than the 15 dB
        // the limiter may push into it, so the ceiling wins.
        {"an 8-bit piece of extreme crest factor", Source::file,
         "flac-test-files/23 - 8 bit per sample.flac", 0.0, 7.7, true},
        {"a wide-ranging piece", Source::file,
         "flac-test-files/24 - variable blocksize file created with flake revision 264.flac", 2.0,
         22.0, false},
        {"sparse clicks: the ceiling wins", Source::clicks, nullptr, 0.5, 7.5, true},
    };
    const std::vector<manifest::Row> rows = manifest::rows();
    for (const Case& c : cases) {
        std::optional<manifest::Probe> probe;
        if (c.source == Source::file) {
            // Judged by its row: a file the data no longer holds as valid
            // FLAC is no case.
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const manifest::Row& r) { return r.file == c.file; });
            if (row == rows.end() || row->validity != "valid" ||
                !(probe = manifest::probe_of(row->what)) || probe->codec != "flac")
                continue;
        }
        for (const int rate : {44100, 22050}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(rate) + " Hz");
            const fs::path in = home_.root() / "in.wav";
            switch (c.source) {
                case Source::busy_quiet:
                    peers::write_wav(in, 2, rate, 16, busy_signal(2, rate, 10.0, 0.05));
                    break;
                case Source::busy_loud:
                    peers::write_wav(in, 2, rate, 16, busy_signal(2, rate, 10.0, 1.0));
                    break;
                case Source::reddened:
                    peers::write_wav(in, 2, rate, 16, noise_signal(2, rate, 10.0, 0.3));
                    break;
                case Source::clicks:
                    peers::write_wav(in, 1, rate, 16, clicks_signal(rate, 8.0));
                    break;
                case Source::pink:
                case Source::file: {
                    const std::string from =
                        c.source == Source::pink
                            ? "-f lavfi -i anoisesrc=color=pink:amplitude=0.5:seed=7:duration=12"
                            : "-i " + peers::quote(fs::path(TL_TESTDATA_DIR) / c.file);
                    int status = 0;
                    peers::run("ffmpeg -v error -y " + from + " -ac 2 -ar " + std::to_string(rate) +
                                   " -c:a pcm_s16le " + peers::quote(in),
                               &status);
                    ASSERT_EQ(status, 0);
                    break;
                }
            }
            audio::SaveOptions o;
            o.level = audio::SaveOptions::Level::louder;
            o.fade_in_seconds = 0.5;
            o.fade_out_seconds = 1;
            std::unique_ptr<audio::ConversionJob> job;
            ASSERT_EQ(cut("in.wav", c.from, c.to, o, job), audio::JobOutcome::completed);
            EXPECT_EQ(job->bitrate(), rate == 44100 ? 64000 : 32000);
            const Loudness l = measure(ffmpeg_mono(out_path()), job->out_sample_rate());
            EXPECT_LE(l.true_peak_db, -1.0);
            if (c.ceiling_wins) {
                EXPECT_LT(l.lufs, -12.5) << "out of reach, and not pretended";
                EXPECT_GT(l.true_peak_db, -6.0) << "held at the ceiling, not left quiet";
            } else {
                EXPECT_NEAR(l.lufs, -12.0, 0.5);
            }
            fs::remove(out_path());
        }
    }
}

TEST_F(RingtoneShapingTest, UnchangedKeepsTheSourcesSamples) {
    peers::write_wav(home_.root() / "in.wav", 2, 44100, 16, busy_signal(2, 44100, 6.0, 0.3));
    std::unique_ptr<audio::ConversionJob> job;
    ASSERT_EQ(cut("in.wav", 1.0, 5.0, bare_level(), job), audio::JobOutcome::completed);
    EXPECT_EQ(job->gain().denominator, 0) << "no gain";
    const std::vector<int16_t> source = ffmpeg_mono(home_.root() / "in.wav");
    const std::vector<int16_t> ring = ffmpeg_mono(out_path());
    ASSERT_EQ(int64_t(ring.size()), job->fragment_samples());
    double signal = 0, error = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const double s = source[size_t(job->first_sample()) + i], d = ring[i] - s;
        signal += s * s;
        error += d * d;
    }
    EXPECT_GT(10 * std::log10(signal / error), 20.0) << "signal to error of the encoder, in dB";
}

}  // namespace
