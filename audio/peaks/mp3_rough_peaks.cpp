#include "audio/peaks/mp3_rough_peaks.h"

#include <algorithm>
#include <cmath>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/side_info_mp3.h"

namespace audio {

namespace {

constexpr double kLoudest = 0.9 * 32767;

// The loudest channel's gain of each granule of a layer III frame (-1: no
// channel coded any bits, or the side information could not be read).
int gains_of(const FrameHeaderMp3& h, const uint8_t* frame, uint32_t size, int out[2]) {
    const Mp3SideInfo info = parse_side_info(h, frame, size);
    for (int g = 0; g < info.granules; ++g) {
        out[g] = -1;
        for (int c = 0; c < info.channels; ++c) {
            const Mp3GranuleChannel& gc = info.at[g][c];
            if (gc.part2_3_length > 0 && gc.global_gain > out[g]) out[g] = gc.global_gain;
        }
    }
    return info.granules;
}

}  // namespace

int rough_level(int global_gain, int loudest_gain) {
    // A step of the global gain is 1.5 dB. How loud a gain sounds depends on
    // the encoder and the bitrate (the quantised values carry the rest of the
    // level), but within one file it follows the loudness closely; so the
    // song's loudest granules are taken as near full scale.
    const double level = kLoudest * std::exp2((global_gain - loudest_gain) / 4.0);
    return static_cast<int>(std::clamp(level, 0.0, 32767.0));
}

std::vector<PeakPair> rough_mp3_peaks(const Mp3Frames& frames, const PeakScale& scale,
                                      const std::atomic<bool>& stop) {
    const FrameIndexMp3& index = frames.index();
    if (index.stream().layer != 3) return {};
    // The gain of each granule (-1: silent or unreadable), then their levels.
    std::vector<int16_t> gains;
    gains.reserve(static_cast<size_t>(index.frames()) * 2);
    const int per_frame = index.stream().version == 1 ? 2 : 1;
    Mp3FrameCursor cursor(frames, 0);
    for (int64_t f = 0; f < index.frames(); ++f) {
        if ((f & 255) == 0 && stop.load(std::memory_order_relaxed)) return {};
        uint32_t size = 0;
        const uint8_t* bytes = cursor.next(size);
        FrameHeaderMp3 h;
        int granule_gains[2] = {-1, -1};
        const int n =
            bytes != nullptr && h.parse(bytes) ? gains_of(h, bytes, size, granule_gains) : 0;
        for (int g = 0; g < per_frame; ++g)
            gains.push_back(static_cast<int16_t>(g < n ? granule_gains[g] : -1));
    }
    std::vector<int16_t> sorted;
    for (int16_t g : gains)
        if (g >= 0) sorted.push_back(g);
    int loudest = 0;
    if (!sorted.empty()) {
        const size_t at = sorted.size() - 1 - sorted.size() / 100;  // the 99th percentile
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
        loudest = sorted[at];
    }

    const int64_t song = frames.song_samples();
    std::vector<int> levels(static_cast<size_t>(scale.pairs_for(song)), 0);
    const int granule_samples = index.stream().samples / per_frame;
    int64_t sample = frames.song_sample_of(0);
    for (int16_t gain : gains) {
        const int level = gain < 0 ? 0 : rough_level(gain, loudest);
        const int64_t first = std::max<int64_t>(sample, 0);
        const int64_t last = std::min<int64_t>(sample + granule_samples, song) - 1;
        sample += granule_samples;
        if (last < first) continue;
        for (int64_t p = scale.pair_of(first); p <= scale.pair_of(last); ++p) {
            int& slot = levels[static_cast<size_t>(p)];
            slot = std::max(slot, level);
        }
    }
    std::vector<PeakPair> pairs(levels.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto level = static_cast<int16_t>(levels[i]);
        pairs[i] = PeakRange{static_cast<int16_t>(-level), level}.to_pair();
    }
    return pairs;
}

}  // namespace audio
