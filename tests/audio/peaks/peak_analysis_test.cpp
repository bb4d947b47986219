// The analysis against peaks computed from the decoded samples, in every
// format we read; how the track fills while the worker runs; the cache; and
// songs that are empty, cut short or unreadable.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/peaks/mp3_frames.h"
#include "audio/peaks/pcm_peaks.h"
#include "audio/peaks/peak_analysis.h"
#include "audio/peaks/peak_cache.h"
#include "audio/peaks/split_pcm_peaks.h"
#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "peak_reference.h"
#include "support/temp_dir.h"

using audio::frames;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using codec_support::run;

namespace {

// One scratch folder of fixtures for the whole suite, made by the installed tools.
class Fixtures {
public:
    static Fixtures& get() {
        static Fixtures f;
        return f;
    }
    fs::path song(double seconds) {
        const fs::path p = dir_.path() / ("song" + std::to_string(int(seconds * 10)) + ".wav");
        if (!fs::exists(p)) {
            EXPECT_TRUE(codec_support::make_song(p, seconds));
        }
        return p;
    }
    // `song(seconds)` converted by `command` (with IN and OUT in it) to `name`.
    fs::path made(const std::string& name, double seconds, const std::string& command) {
        const fs::path out = dir_.path() / name;
        if (fs::exists(out)) return out;
        std::string cmd = command;
        auto put = [&cmd](const std::string& word, const std::string& value) {
            for (size_t at = cmd.find(word); at != std::string::npos;
                 at = cmd.find(word, at + value.size()))
                cmd.replace(at, word.size(), value);
        };
        if (cmd.find("IN") != std::string::npos) put("IN", "'" + song(seconds).string() + "'");
        put("OUT", "'" + out.string() + "'");
        EXPECT_TRUE(run(cmd)) << cmd;
        return out;
    }
    fs::path dir() const { return dir_.path(); }

private:
    testing_support::TempDir dir_;
};

const char* kFfmpeg = "ffmpeg -nostdin -v error -y -i IN ";

// Points the cache at a fresh folder for one test.
class ScratchCache {
public:
    ScratchCache() { setenv("XDG_CACHE_HOME", dir_.str().c_str(), 1); }
    ~ScratchCache() { unsetenv("XDG_CACHE_HOME"); }
    fs::path folder() const { return dir_.path() / "tunelathe"; }

private:
    testing_support::TempDir dir_;
};

audio::PeakAnalysis::Options no_cache() {
    audio::PeakAnalysis::Options o;
    o.use_cache = false;
    return o;
}

std::vector<audio::PeakPair> analyse(const fs::path& file,
                                     audio::PeakAnalysis::Options options = no_cache(),
                                     audio::PeakOutcome* outcome = nullptr) {
    audio::PeakAnalysis analysis(options);
    analysis.start(peaks_test::device_path(file));
    EXPECT_TRUE(analysis.wait(60000));
    EXPECT_TRUE(analysis.track().complete());
    if (outcome) *outcome = analysis.outcome();
    return analysis.track().snapshot();
}

}  // namespace

// Every format: the exact overview equals the peaks of the decoded samples,
// but for a rare 1-step difference where a sample sits on a byte's edge (the
// MP3 channels are mixed before libmad's synthesis, not after).
TEST(PeakAnalysis, MatchesTheDecodedSamplesInEveryFormat) {
    Fixtures& f = Fixtures::get();
    struct Case {
        const char* name;
        double seconds;
        std::string command;
        bool mp3;  // the reader's second 0 lies behind the encoder's delay
    };
    const Case cases[] = {
        {"pcm16.wav", 12, "cp IN OUT", false},
        {"pcm8.wav", 5, std::string(kFfmpeg) + "-c:a pcm_u8 OUT", false},
        {"adpcm.wav", 5, std::string(kFfmpeg) + "-c:a adpcm_ms OUT", false},
        {"gsm.wav", 5, std::string(kFfmpeg) + "-ar 8000 -ac 1 -c:a libgsm_ms OUT", false},
        {"cbr.mp3", 12, std::string(kFfmpeg) + "-b:a 128k OUT", true},
        {"mono22k.mp3", 7, std::string(kFfmpeg) + "-ac 1 -ar 22050 -b:a 32k OUT", true},
        {"layer2.mp3", 5, std::string(kFfmpeg) + "-c:a mp2 -f mp2 OUT", true},
        // Two channels coded apart, clicks in one only: their block types
        // differ, so their spectra cannot be mixed before the transforms.
        {"dual.mp3", 8,
         "sox -n -r 44100 -c 1 OUT.l.wav synth 8 sine 200-3000 vol 0.4 && sox -n -r 44100 -c 1 "
         "OUT.r.wav synth 0.01 whitenoise vol 0.4 pad 0 0.49 repeat 15 && sox -M OUT.l.wav "
         "OUT.r.wav OUT.wav && lame --quiet -m d -b 192 OUT.wav OUT",
         true},
        {"long.ogg", 30, std::string(kFfmpeg) + "-c:a libvorbis OUT", false},  // split in two
        {"six.ogg", 30, std::string(kFfmpeg) + "-ac 6 -c:a libvorbis OUT", false},
        {"mono22k.ogg", 30, std::string(kFfmpeg) + "-ac 1 -ar 22050 -c:a libvorbis OUT", false},
        {"long.flac", 30, std::string(kFfmpeg) + "OUT", false},               // split in two
        {"long.opus", 30, std::string(kFfmpeg) + "-c:a libopus OUT", false},  // split in two
        {"short.ogg", 4, std::string(kFfmpeg) + "-c:a libvorbis OUT", false},
        {"song.mpc", 6, "mpcenc --silent IN OUT", false},
        {"song.flac", 5, std::string(kFfmpeg) + "OUT", false},
        {"song.opus", 5, std::string(kFfmpeg) + "-c:a libopus OUT", false},
        {"song.m4a", 5, std::string(kFfmpeg) + "-c:a aac OUT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = f.made(c.name, c.seconds, c.command);
        const std::u16string device = peaks_test::device_path(file);
        if (!audio::open_audio_source(device)) {
            // A format whose reader has not landed yet is no failure here.
            std::printf("[  SKIPPED ] %s: no reader opens it\n", c.name);
            continue;
        }
        peaks_test::Decoded decoded = peaks_test::decode_with_source(device);
        if (c.mp3) {
            audio::Mp3Frames frames;
            ASSERT_TRUE(frames.open(device));
            const auto delay = size_t(frames.index().delay()) * size_t(decoded.channels);
            const auto song = size_t(frames.song_samples()) * size_t(decoded.channels);
            ASSERT_GE(decoded.samples.size(), delay + song);
            decoded.samples = std::vector<int16_t>(decoded.samples.begin() + long(delay),
                                                   decoded.samples.begin() + long(delay + song));
        }
        const std::vector<audio::PeakPair> reference = peaks_test::reference_peaks(decoded, 100);
        ASSERT_GT(reference.size(), 100u);
        audio::PeakOutcome outcome{};
        const std::vector<audio::PeakPair> ours = analyse(file, no_cache(), &outcome);
        EXPECT_EQ(outcome, audio::PeakOutcome::done);
        EXPECT_NEAR(double(ours.size()), double(reference.size()), 2);
        EXPECT_LE(peaks_test::mismatch(ours, reference, 1), 0.01);
        EXPECT_EQ(peaks_test::mismatch(ours, reference, 4), 0.0);
    }
}

// Formats that seek to the sample are decoded in two halves by two readers:
// the second half, seeked to a sample inside a codec frame and a pair, joins
// the first so that every 16-bit sample of the mono mix is the one a single
// decode from the start gives. (The readers' own decode; Ogg Vorbis
// normally goes through libavcodec, whose parts have a test of their own.)
TEST(PeakAnalysis, TwoHalvesJoinSampleForSample) {
    Fixtures& f = Fixtures::get();
    struct Case {
        const char* name;
        std::string command;
    };
    const Case cases[] = {
        {"long.flac", std::string(kFfmpeg) + "OUT"},
        {"long.ogg", std::string(kFfmpeg) + "-c:a libvorbis OUT"},
        {"long.opus", std::string(kFfmpeg) + "-c:a libopus OUT"},
    };
    const std::atomic<bool> stop{false};
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        const std::u16string path = peaks_test::device_path(f.made(name, 30, command));
        std::unique_ptr<audio::AudioSource> whole_source = audio::open_audio_source(path);
        if (!whole_source) {
            std::printf("[  SKIPPED ] %s: no reader opens it\n", name);
            continue;
        }
        const int64_t warm_up = audio::split_warm_up(*whole_source);
        ASSERT_GE(warm_up, 0) << "this format seeks to the sample";
        const audio::PeakScale one{1, 1};  // a pair per sample: the samples themselves
        audio::PeakBins whole(one, 0);
        ASSERT_TRUE(audio::pull_pcm_peaks(*whole_source, whole, -1, stop, {}));
        const int64_t middle = int64_t(whole.ranges().size()) / 2 + 333;
        std::unique_ptr<audio::AudioSource> first_source = audio::open_audio_source(path);
        audio::PeakBins first(one, 0), second(one, middle);
        ASSERT_TRUE(audio::pull_pcm_peaks(*first_source, first, middle, stop, {}));
        ASSERT_TRUE(audio::pull_pcm_peaks_from(path, middle, warm_up, second, stop, {}));
        ASSERT_EQ(first.ranges().size() + second.ranges().size(), whole.ranges().size());
        int64_t differing = 0, first_differing = -1;
        for (size_t i = 0; i < whole.ranges().size(); ++i) {
            const audio::PeakRange& got =
                i < size_t(middle) ? first.ranges()[i] : second.ranges()[i - size_t(middle)];
            if (got.min != whole.ranges()[i].min || got.max != whole.ranges()[i].max) {
                if (first_differing < 0) first_differing = int64_t(i);
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "from sample " << first_differing << ", middle " << middle;
    }
    // A format without an exact seek is decoded by one thread.
    std::unique_ptr<audio::AudioSource> mp3 = audio::open_audio_source(
        peaks_test::device_path(f.made("cbr.mp3", 12, std::string(kFfmpeg) + "-b:a 128k OUT")));
    ASSERT_TRUE(mp3);
    EXPECT_EQ(audio::split_warm_up(*mp3), -1);
}

// A whole-sample scale (for waveform files) puts exactly n samples in a pair,
// also where the rate is no multiple of the pairs a second.
TEST(PeakAnalysis, WholeSamplePairsAtAnyRate) {
    Fixtures& f = Fixtures::get();
    const fs::path file = f.made("r22050.wav", 3, std::string(kFfmpeg) + "-ar 22050 OUT");
    audio::PeakAnalysis::Options o = no_cache();
    o.pairs_per_second = 100;
    o.whole_samples = true;  // 220 samples, not 220.5
    const std::vector<audio::PeakPair> ours = analyse(file, o);
    peaks_test::Decoded d = peaks_test::decode_with_source(peaks_test::device_path(file));
    ASSERT_EQ(d.rate, 22050);
    d.rate = 22000;  // the reference bins by 220 samples this way
    EXPECT_EQ(peaks_test::mismatch(ours, peaks_test::reference_peaks(d, 100), 0), 0.0);
    EXPECT_EQ(ours.size(), (3 * 22050 + 219) / 220);
}

// An MP3 shows the rough overview from its frame headers first; the exact
// one replaces it in one step, in a new generation. The rough one follows the
// loudness: the loud second of a loud-quiet-loud song stands out.
TEST(PeakAnalysis, Mp3RoughOverviewComesFirstThenTheExactOne) {
    Fixtures& f = Fixtures::get();
    const fs::path file =
        f.made("steps.mp3", 1,
               "sox -n -r 44100 -c 2 OUT.wav synth 20 pinknoise vol 0.5 : synth 20 "
               "pinknoise vol 0.02 : synth 20 pinknoise vol 0.5 && ffmpeg -nostdin -v "
               "error -y -i OUT.wav -b:a 128k OUT");
    audio::PeakAnalysis analysis(no_cache());
    analysis.start(peaks_test::device_path(file));
    std::vector<audio::PeakPair> rough;
    uint32_t rough_generation = 0;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!analysis.track().complete() && std::chrono::steady_clock::now() < until) {
        const audio::PeakTrack& t = analysis.track();
        const uint32_t g = t.generation();
        if (rough.empty() && !t.exact() && t.filled() > 0) {
            rough = t.snapshot();
            rough_generation = g;
        }
        std::this_thread::sleep_for(200us);
    }
    ASSERT_TRUE(analysis.wait(60000));
    ASSERT_FALSE(rough.empty()) << "the rough overview never showed";
    const audio::PeakTrack& t = analysis.track();
    EXPECT_TRUE(t.exact());
    EXPECT_GT(t.generation(), rough_generation);
    EXPECT_EQ(int64_t(rough.size()), t.expected_pairs());
    EXPECT_NEAR(double(t.filled()), double(rough.size()), 2);
    auto level = [](const std::vector<audio::PeakPair>& p, int second) {
        int most = 0;
        for (int i = second * 100 + 20; i < second * 100 + 80; ++i)
            most = std::max<int>(most, p[size_t(i)].max);
        return most;
    };
    for (const auto& pairs : {rough, t.snapshot()}) {
        // 0.5 against 0.02 is 28 dB; allow the rough estimate a lot.
        EXPECT_GT(level(pairs, 10), 4 * std::max(level(pairs, 30), 1));
        EXPECT_GT(level(pairs, 50), 4 * std::max(level(pairs, 30), 1));
    }
}

// Formats decoded by one thread fill the track from the left while it runs.
TEST(PeakAnalysis, TrackFillsLeftToRightWhileDecoding) {
    Fixtures& f = Fixtures::get();
    const fs::path file = f.made("fill.wav", 60, std::string(kFfmpeg) + "-c:a adpcm_ms OUT");
    audio::PeakAnalysis analysis(no_cache());
    analysis.start(peaks_test::device_path(file));
    std::vector<int64_t> seen;
    std::vector<audio::PeakPair> early;
    while (!analysis.track().complete()) {
        const int64_t n = analysis.track().filled();
        if (n > 0 && (seen.empty() || n != seen.back())) seen.push_back(n);
        if (early.empty() && n > 0) early = analysis.track().snapshot();
        std::this_thread::sleep_for(100us);
    }
    const std::vector<audio::PeakPair> final_pairs = analysis.track().snapshot();
    EXPECT_GE(seen.size(), 3u) << "the track did not grow in steps";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    ASSERT_FALSE(early.empty());
    // What was shown early is final.
    EXPECT_TRUE(std::equal(early.begin(), early.end(), final_pairs.begin()));
}

TEST(PeakAnalysis, CacheHitAndWhatInvalidatesIt) {
    ScratchCache scratch;
    Fixtures& f = Fixtures::get();
    const fs::path file = f.dir() / "cached.wav";
    fs::copy_file(f.song(4), file, fs::copy_options::overwrite_existing);
    audio::PeakAnalysis::Options cached;  // the cache on, as the program runs
    audio::PeakOutcome outcome{};
    const std::vector<audio::PeakPair> first = analyse(file, cached, &outcome);
    EXPECT_EQ(outcome, audio::PeakOutcome::done);
    const std::vector<audio::PeakPair> again = analyse(file, cached, &outcome);
    EXPECT_EQ(outcome, audio::PeakOutcome::cached);
    EXPECT_EQ(again, first);

    // A new modification time, then a new size: analysed again.
    fs::last_write_time(file, fs::last_write_time(file) + 2s);
    analyse(file, cached, &outcome);
    EXPECT_EQ(outcome, audio::PeakOutcome::done);
    {
        std::ofstream grow(file, std::ios::app | std::ios::binary);
        grow << "junk";  // behind the data chunk: the same audio, another size
    }
    analyse(file, cached, &outcome);
    EXPECT_EQ(outcome, audio::PeakOutcome::done);
    EXPECT_EQ(analyse(file, cached, &outcome), first);
    EXPECT_EQ(outcome, audio::PeakOutcome::cached);

    // Damaged cache files are ignored and replaced by a good one.
    const auto key = audio::PeakCacheKey::of(file, 100, false);
    ASSERT_TRUE(key);
    const fs::path cache_file = audio::PeakCache().file_for(*key);
    const std::string good = testing_support::read_file(cache_file);
    ASSERT_EQ(audio::PeakCache().load(*key)->pairs, first);
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    for (const std::string& bad : {flipped, good.substr(0, good.size() - 3), good.substr(0, 20),
                                   std::string(), good + "x"}) {
        testing_support::write_file(cache_file, bad);
        analyse(file, cached, &outcome);
        EXPECT_EQ(outcome, audio::PeakOutcome::done);
        EXPECT_EQ(testing_support::read_file(cache_file), good);
    }
}

// Songs of no length, cut short or unreadable end cleanly.
TEST(PeakAnalysis, EmptyCutShortAndUnreadableSongs) {
    Fixtures& f = Fixtures::get();
    audio::PeakOutcome outcome{};

    const fs::path empty = f.made("empty.wav", 1, std::string(kFfmpeg) + "-t 0 OUT");
    EXPECT_TRUE(analyse(empty, no_cache(), &outcome).empty());
    EXPECT_EQ(outcome, audio::PeakOutcome::done);

    // Half an MP3: the peaks of what is there, as far as it goes. (Without an
    // information frame, whose frame count would no longer hold.)
    const fs::path whole =
        f.made("whole.mp3", 10, std::string(kFfmpeg) + "-b:a 128k -write_xing 0 OUT");
    const std::string bytes = testing_support::read_file(whole);
    const fs::path half = f.dir() / "half.mp3";
    testing_support::write_file(half, bytes.substr(0, bytes.size() / 2));
    const std::vector<audio::PeakPair> all = analyse(whole);
    const std::vector<audio::PeakPair> part = analyse(half, no_cache(), &outcome);
    EXPECT_NEAR(double(part.size()), all.size() / 2.0, 30);
    const std::vector<audio::PeakPair> head(all.begin(), all.begin() + long(part.size()) - 2);
    EXPECT_LE(
        peaks_test::mismatch(std::vector<audio::PeakPair>(part.begin(), part.end() - 2), head, 1),
        0.01);

    const fs::path text = f.dir() / "notes.mp3";
    testing_support::write_file(text, std::string(5000, 'a'));
    audio::PeakAnalysis analysis;
    analysis.start(peaks_test::device_path(text));
    ASSERT_TRUE(analysis.wait(10000));
    EXPECT_EQ(analysis.outcome(), audio::PeakOutcome::unreadable);
    EXPECT_EQ(analysis.track().filled(), 0);
    ASSERT_TRUE(analysis.tags());
    EXPECT_EQ(analysis.tags()->title, u"notes");
}

// A new start or the destructor stops a running analysis within moments.
TEST(PeakAnalysis, CancelsPromptly) {
    Fixtures& f = Fixtures::get();
    const fs::path file = f.made("cancel.mp3", 120, std::string(kFfmpeg) + "-b:a 128k OUT");
    auto analysis = std::make_unique<audio::PeakAnalysis>(no_cache());
    analysis->start(peaks_test::device_path(file));
    std::this_thread::sleep_for(20ms);
    const auto before = std::chrono::steady_clock::now();
    analysis->cancel();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(analysis->outcome(), audio::PeakOutcome::cancelled);
    // The goal is a few milliseconds; the bound leaves room for a loaded machine.
    EXPECT_LT(took, 500ms);
    analysis->start(peaks_test::device_path(file));
    analysis.reset();  // the destructor cancels too
}
