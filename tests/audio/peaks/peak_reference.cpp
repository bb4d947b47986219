/*
 * Decodes a whole file through open_audio_source into interleaved 16-bit samples, then builds
 * reference peak pairs from them and measures how far two pair lists differ. reference_peaks takes
 * the Decoded that decode_with_source returns. It mixes every frame to mono and bins frames by
 * time. mismatch then compares those pairs with the analysis's pairs.
 */
#include "peak_reference.h"

#include <algorithm>
#include <cstring>

#include "audio/source/open_audio_source.h"
#include "codec_support.h"

using audio::frames;

namespace peaks_test {

Decoded decode_with_source(const std::u16string& device_path) {
    Decoded out;
    auto source = audio::open_audio_source(device_path);
    if (!source) return out;
    for (audio::Block b = source->output()->pull(4096); !b.empty();
         b = source->output()->pull(4096)) {
        // Each block overwrites the format, so the result holds the last block's channels and
        // rate.
        out.channels = b.channels;
        out.rate = b.sample_rate;
        if (b.bits_per_sample == 16) {
            const size_t n = b.length() / 2;
            const size_t at = out.samples.size();
            out.samples.resize(at + n);
            std::memcpy(out.samples.data() + at, b.data.data(), n * 2);
        } else {
            // 8-bit PCM is unsigned around 128, so 0 maps to -32768 and 255 to 32512.
            for (size_t i = 0; i < b.length(); ++i)
                out.samples.push_back(static_cast<int16_t>((b.data.data()[i] - 128) * 256));
        }
    }
    return out;
}

std::vector<audio::PeakPair> reference_peaks(const Decoded& d, int pairs_per_second) {
    std::vector<audio::PeakPair> pairs;
    if (d.channels <= 0 || d.rate <= 0) return pairs;
    const int64_t frames = static_cast<int64_t>(d.samples.size()) / d.channels;
    // -1 means no bin is open yet, so empty input yields no pairs.
    int64_t pair = -1;
    int lo = 0, hi = 0;
    for (int64_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < d.channels; ++c)
            sum += d.samples[static_cast<size_t>(f * d.channels + c)];
        // Floors the mean, also for negative sums: sum -3 over 2 channels gives -((3+1)/2) = -2.
        const int mono = sum >= 0 ? sum / d.channels : -((-sum + d.channels - 1) / d.channels);
        // At 44100 Hz and 100 pairs a second, frame 441 starts bin 1.
        const int64_t p = f * pairs_per_second / d.rate;
        if (p != pair) {
            if (pair >= 0)
                pairs.push_back({static_cast<int8_t>(lo >> 8), static_cast<int8_t>(hi >> 8)});
            pair = p;
            lo = hi = mono;
        }
        lo = std::min(lo, mono);
        hi = std::max(hi, mono);
    }
    // Closes the last bin, which no later frame flushed.
    if (pair >= 0) pairs.push_back({static_cast<int8_t>(lo >> 8), static_cast<int8_t>(hi >> 8)});
    return pairs;
}

double mismatch(const std::vector<audio::PeakPair>& a, const std::vector<audio::PeakPair>& b,
                int tolerance) {
    const size_t n = std::max(a.size(), b.size());
    if (n == 0) return 0;
    // Pairs past the end of the shorter list count as mismatched.
    size_t bad = n - std::min(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::abs(a[i].min - b[i].min) > tolerance || std::abs(a[i].max - b[i].max) > tolerance)
            ++bad;
    return double(bad) / double(n);
}

std::u16string device_path(const std::filesystem::path& file) {
    return codec_support::device_path(file);
}

}  // namespace peaks_test
