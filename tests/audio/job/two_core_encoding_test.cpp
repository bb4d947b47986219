// The ringtone encoded by two encoders at once and joined in the middle,
// judged by independent decoders: a valid stream of exactly the signal's
// length, and no trace of the join (the decoded error around it is no worse
// than elsewhere), on material that makes the encoder switch windows.
#include "audio/job/two_core_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "audio/encoder/lame_encoder.h"
#include "audio/encoder/peer_tools.h"
#include "audio/job/decoded_mp3.h"
#include "audio/job/splice_mp3.h"
#include "audio/job/true_peak_limiter.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Tones under a wandering level, with a sharp burst of noise every 0.23 s
// (the encoder switches to short windows on each) and a steady noise floor.
std::vector<int16_t> signal(int rate, double seconds) {
    std::vector<int16_t> out(size_t(seconds * rate));
    uint32_t seed = 4242;
    double level = 0.5;
    for (size_t i = 0; i < out.size(); ++i) {
        seed = seed * 1664525 + 1013904223;
        const double noise = (seed >> 8) / 8388608.0 - 1;
        level = std::clamp(level + noise * 0.002, 0.2, 0.8);
        const double t = double(i) / rate;
        double v =
            level * (0.5 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 1750 * t));
        v += 0.03 * noise;
        if (i % size_t(rate * 23 / 100) < size_t(rate / 200)) v += 0.6 * noise;
        out[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return out;
}

std::vector<int16_t> decoded(const std::string& command) {
    const std::string raw = peers::run(command + " 2>/dev/null");
    std::vector<int16_t> s(raw.size() / 2);
    std::memcpy(s.data(), raw.data(), s.size() * 2);
    return s;
}

// Signal to error in dB of `out` against `in` over [from, from + n).
double snr(const std::vector<int16_t>& in, const std::vector<int16_t>& out, size_t from, size_t n) {
    double signal = 0, error = 0;
    for (size_t i = from; i < from + n; ++i) {
        signal += double(in[i]) * in[i];
        error += (double(out[i]) - in[i]) * (double(out[i]) - in[i]);
    }
    return 10 * std::log10(signal / std::max(error, 1.0));
}

// The same signal encoded in one piece, decoded by mpg123 (the encoder's and
// decoder's delay taken off by hand: bare frames tell no decoder of it).
std::vector<int16_t> one_piece(const fs::path& dir, const std::vector<int16_t>& in, int rate,
                               int bitrate) {
    audio::LameEncoder encoder;
    if (!encoder.open(rate, 1, bitrate / 1000)) return {};
    std::vector<uint8_t> mp3, out(audio::LameEncoder::kOutputBytes);
    for (size_t at = 0; at < in.size(); at += 1152) {
        const int32_t n = int32_t(std::min<size_t>(1152, in.size() - at));
        const int bytes = encoder.encode(in.data() + at, nullptr, n, out.data(), out.size());
        mp3.insert(mp3.end(), out.begin(), out.begin() + std::max(bytes, 0));
    }
    const int bytes = encoder.flush(out.data(), out.size());
    mp3.insert(mp3.end(), out.begin(), out.begin() + std::max(bytes, 0));
    const fs::path file = dir / "one.mp3";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    std::vector<int16_t> s = decoded("mpg123 -q -s " + peers::quote(file));
    const size_t delay = size_t(encoder.encoder_delay()) + 529;
    s.erase(s.begin(), s.begin() + std::ptrdiff_t(std::min(delay, s.size())));
    return s;
}

TEST(TwoCoreEncoding, JoinsTwoHalvesWithoutATrace) {
    if (!peers::have("ffmpeg") || !peers::have("mpg123"))
        GTEST_SKIP() << "ffmpeg or mpg123 missing";
    testing_support::TempDir dir;
    for (const auto& [rate, bitrate] :
         {std::pair{44100, 64000}, std::pair{22050, 32000}, std::pair{8000, 32000}}) {
        SCOPED_TRACE(std::to_string(bitrate) + " bit/s");
        const std::vector<int16_t> in = signal(rate, 12.0);
        const audio::TwoCoreEncoding::Result r = audio::TwoCoreEncoding::encode(
            in, rate, bitrate, true, [] { return false; }, [](double) {});
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.out_sample_rate, rate);
        const fs::path file = dir.path() / "joined.mp3";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(r.mp3.data()), std::streamsize(r.mp3.size()));

        const std::vector<int16_t> ffmpeg =
            decoded("ffmpeg -v error -i " + peers::quote(file) + " -f s16le -");
        const std::vector<int16_t> mpg123 = decoded("mpg123 -q -s " + peers::quote(file));
        ASSERT_EQ(ffmpeg.size(), in.size()) << "the Info frame tells the exact length";
        ASSERT_EQ(mpg123.size(), in.size());

        // Frame by frame around the join, the decoded error is no worse
        // than one encoder's over the whole signal (the frames before the
        // join are that encoder's own).
        const std::vector<int16_t> one = one_piece(dir.path(), in, rate, bitrate);
        ASSERT_GE(one.size(), in.size());
        const size_t frame = rate > 24000 ? 1152 : 576;
        const size_t join = size_t(r.joined_at) * frame;  // within a frame of the join
        for (size_t at = join - 4 * frame; at < join + 4 * frame; at += frame) {
            SCOPED_TRACE("at sample " + std::to_string(at));
            EXPECT_GE(snr(in, ffmpeg, at, frame), snr(in, one, at, frame) - 3.0);
            EXPECT_GE(snr(in, mpg123, at, frame), snr(in, one, at, frame) - 3.0);
        }
        EXPECT_NEAR(snr(in, ffmpeg, 0, in.size()), snr(in, one, 0, in.size()), 0.5);

        // The peak measured half by half is the whole stream's, decoded in one go.
        audio::DecodedMp3 whole;
        {
            const audio::Block block{audio::Buffer(r.mp3.data(), r.mp3.size()),
                                     int32_t(r.mp3.size()), 0, 0};
            std::lock_guard<std::recursive_mutex> guard(whole.lock());
            whole.on_data(block);
        }
        whole.finish();
        EXPECT_FLOAT_EQ(r.decoded_peak, audio::TruePeakLimiter::true_peak_of(
                                            whole.pcm().data(), int64_t(whole.pcm().size())));
        EXPECT_GT(r.decoded_peak, 0.5);
    }
}

}  // namespace
