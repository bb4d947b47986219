#include "audio/peaks/mp3_exact_peaks.h"

#include <algorithm>
#include <vector>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/mad_decoder.h"

namespace audio {

namespace {

// The bit reservoir reaches back at most 511 bytes; decoding this many bytes of
// frames ahead also settles the filter banks' overlap.
constexpr int64_t kPreRollBytes = 2048;
constexpr int64_t kMinPreRollFrames = 3;
constexpr int kFramesPerProgress = 32;
constexpr int kMadFractionBits = 28;

int64_t pre_roll_start(const FrameIndexMp3& index, int64_t begin) {
    int64_t first = begin;
    while (first > 0 && (begin - first < kMinPreRollFrames ||
                         int64_t{index.offset(begin)} - index.offset(first) < kPreRollBytes))
        --first;
    return first;
}

}  // namespace

bool decode_mp3_peaks(const Mp3Frames& frames, int64_t begin, int64_t end, PeakBins& bins,
                      const std::atomic<bool>& stop, const std::function<void()>& on_progress) {
    const FrameIndexMp3& index = frames.index();
    const int samples_per_frame = index.stream().samples;
    Mp3FrameCursor cursor(frames, pre_roll_start(index, begin));
    MadDecoder mad;
    std::vector<int16_t> silence(static_cast<size_t>(samples_per_frame));
    int since_progress = 0;
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) return false;
        uint32_t size = 0;
        const uint8_t* bytes = cursor.next(size);
        if (bytes == nullptr) return cursor.frame() + 1 >= end;
        const int64_t frame = cursor.frame();
        if (frame >= end) return true;
        FrameHeaderMp3 h;
        const bool decoded = h.parse(bytes) && h.samples == samples_per_frame &&
                             mad.decode_mixed(bytes, size) && mad.length() <= samples_per_frame;
        if (frame < begin) continue;
        if (!decoded) {
            bins.skip(samples_per_frame);
        } else {
            // Extremes straight from libmad's fixed point: clipping and the
            // cut to 16 bits commute with min and max.
            bins.add_fixed(mad.samples(0), mad.length(), kMadFractionBits);
            if (mad.length() < samples_per_frame) {
                bins.add(silence.data(), samples_per_frame - mad.length());
            }
        }
        if (on_progress && ++since_progress == kFramesPerProgress) {
            since_progress = 0;
            on_progress();
        }
    }
}

}  // namespace audio
