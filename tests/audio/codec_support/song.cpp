// The generated song and the envelope search of the timing tests.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "codec_support.h"

using audio::frames;

namespace fs = std::filesystem;

namespace codec_support {

namespace {

constexpr int kSongRate = 44100;
// At 44100 Hz one hop is 220 samples (220.5 truncated).
constexpr double kHop = 0.005;  // envelope resolution, seconds

void put_u32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
void put_u16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

// Trailing samples that do not fill a whole hop are dropped; the +1 keeps the logarithm finite on
// silence, which comes out as 0 dB.
std::vector<double> envelope(const std::vector<int16_t>& pcm, int rate) {
    const size_t hop = static_cast<size_t>(rate * kHop);
    std::vector<double> env(pcm.size() / hop);
    for (size_t w = 0; w < env.size(); ++w) {
        double sum = 0;
        for (size_t i = w * hop; i < (w + 1) * hop; ++i) sum += double(pcm[i]) * pcm[i];
        env[w] = 10 * std::log10(sum / hop + 1.0);
    }
    return env;
}

// Pearson correlation of two windows; when either is constant it returns 0 instead of dividing by
// zero.
double correlation(const double* a, const double* b, size_t n) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= n;
    mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace

bool make_song(const fs::path& out, double seconds) {
    const size_t frames = static_cast<size_t>(seconds * kSongRate);
    std::string data;
    data.reserve(frames * 4);
    uint32_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential step; the top 24 bits divided by 2^24 give a value in [0, 1).
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);  // 0 .. 1
    };
    double level = 0.3, target = 0.3, phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        // Every 4410 frames (0.1 s) a new target from 0.02 to 0.62 is drawn; the product of two
        // uniform values favours quiet levels.
        if (i % (kSongRate / 10) == 0) target = 0.02 + 0.6 * next() * next();
        // level closes 0.2% of the remaining gap each frame, so a new target fades in over
        // thousands of frames instead of jumping.
        level += (target - level) * 0.002;  // a smooth change of loudness
        const double t = double(i) / kSongRate;
        phase += 2 * M_PI * (220 + 180 * std::sin(t * 0.37) + 90 * std::sin(t * 1.9)) / kSongRate;
        const double noise = next() - 0.5;
        for (int c = 0; c < 2; ++c) {
            // Channel 1's tone runs one radian ahead of channel 0's; both share the same noise
            // sample.
            const double v = level * (0.55 * std::sin(phase + c) + 0.8 * noise);
            put_u16(data,
                    static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32000)));
        }
    }
    std::string wav = "RIFF";
    // The RIFF size counts what follows the field: the 36 remaining header bytes plus the data.
    put_u32(wav, static_cast<uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put_u32(wav, 16);
    put_u16(wav, 1);
    put_u16(wav, 2);
    put_u32(wav, kSongRate);
    put_u32(wav, kSongRate * 4);
    put_u16(wav, 4);
    put_u16(wav, 16);
    wav += "data";
    put_u32(wav, static_cast<uint32_t>(data.size()));
    std::ofstream f(out, std::ios::binary);
    f << wav << data;
    // False when opening or writing the file failed.
    return static_cast<bool>(f);
}

std::vector<int16_t> ffmpeg_decode_mono(const fs::path& file, int rate) {
    const fs::path raw = file.string() + ".mono.raw";
    const std::string cmd = "ffmpeg -nostdin -v error -y -i '" + file.string() + "' -ac 1 -ar " +
                            std::to_string(rate) + " -f s16le -acodec pcm_s16le '" + raw.string() +
                            "'";
    if (!run(cmd)) return {};
    const std::string bytes = read_bytes(raw);
    fs::remove(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

double ffmpeg_seconds(const fs::path& file) {
    constexpr int kRate = 44100;
    // At the file's own rate the count is exact; resampling keeps it to a sample.
    return double(ffmpeg_decode_mono(file, kRate).size()) / kRate;
}

double find_in(const std::vector<int16_t>& whole, const std::vector<int16_t>& part, int rate,
               double around, double reach) {
    const std::vector<double> w = envelope(whole, rate), p = envelope(part, rate);
    // Lags count hops; the start is clamped at 0, and the loop also stops where part would run
    // past the end of whole.
    const long from = std::max(0L, std::lround((around - reach) / kHop));
    const long to = std::lround((around + reach) / kHop);
    long best = from;
    // Below any correlation, so the first lag tried always becomes best, and ties keep the earlier
    // lag.
    double best_score = -2;
    for (long lag = from; lag <= to && lag + p.size() <= w.size(); ++lag) {
        const double score = correlation(w.data() + lag, p.data(), p.size());
        if (score > best_score) best_score = score, best = lag;
    }
    // For example, around 2.0 and reach 0.5 search lags 300 to 500, and a best lag of 412 returns
    // 2.06 s.
    return best * kHop;
}

}  // namespace codec_support
