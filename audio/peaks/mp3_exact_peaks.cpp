#include "audio/peaks/mp3_exact_peaks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/mad_decoder.h"
#include "audio/mpg123/mpg123_decoder.h"

namespace {

// The bit reservoir reaches back at most 511 bytes; decoding this many bytes of
// frames ahead also settles the filter banks' overlap.
constexpr int64_t kPreRollBytes = 2048;
constexpr int64_t kMinPreRollFrames = 3;
constexpr int kFramesPerProgress = 32;
constexpr int kMadFractionBits = 28;

int64_t pre_roll_start(const FrameIndexMP3& index, int64_t begin) {
    int64_t first = begin;
    while (first > 0 && (begin - first < kMinPreRollFrames ||
                         int64_t{index.offset(begin)} - index.offset(first) < kPreRollBytes))
        --first;
    return first;
}

// One frame's mono mix from whichever library mixes it exactly and fast.
// libmpg123 mixes layer III channels before its transforms (a stereo frame
// costs about what a mono one does); its layer I and II mix is no plain mean
// of the channels, so those go to libmad, mixed before its synthesis.
class MonoFrameDecoder {
public:
    explicit MonoFrameDecoder(int layer) {
        if (layer == 3) {
            mpg123_ = std::make_unique<Mpg123Decoder>();
        } else {
            mad_ = std::make_unique<MadDecoder>();
        }
    }
    bool ready() const { return mad_ || mpg123_->ready(); }
    // `size` covers the frame and MadDecoder::kGuardBytes more.
    bool decode(const uint8_t* bytes, uint32_t size, const FrameHeaderMP3& h, int most) {
        if (mad_) return mad_->decode_mixed(bytes, size) && mad_->length() <= most;
        return static_cast<uint32_t>(h.frame_length) <= size &&
               mpg123_->decode_mixed(bytes, static_cast<size_t>(h.frame_length)) &&
               mpg123_->length() <= most;
    }
    int length() const { return mad_ ? mad_->length() : mpg123_->length(); }
    void add_to(PeakBins& bins) const {
        if (mad_) {
            // Extremes straight from libmad's fixed point: clipping and the
            // cut to 16 bits commute with min and max.
            bins.add_fixed(mad_->samples(0), mad_->length(), kMadFractionBits);
        } else {
            bins.add(mpg123_->samples(), mpg123_->length());
        }
    }

private:
    std::unique_ptr<MadDecoder> mad_;
    std::unique_ptr<Mpg123Decoder> mpg123_;
};

}  // namespace

bool decode_mp3_peaks(const Mp3Frames& frames, int64_t begin, int64_t end, PeakBins& bins,
                      const std::atomic<bool>& stop, const std::function<void()>& on_progress) {
    const FrameIndexMP3& index = frames.index();
    const int samples_per_frame = index.stream().samples;
    Mp3FrameCursor cursor(frames, pre_roll_start(index, begin));
    MonoFrameDecoder decoder(index.stream().layer);
    if (!decoder.ready()) return false;
    std::vector<int16_t> silence(static_cast<size_t>(samples_per_frame));
    int since_progress = 0;
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) return false;
        uint32_t size = 0;
        const uint8_t* bytes = cursor.next(size);
        if (bytes == nullptr) return cursor.frame() + 1 >= end;
        const int64_t frame = cursor.frame();
        if (frame >= end) return true;
        FrameHeaderMP3 h;
        const bool decoded = h.parse(bytes) && h.samples == samples_per_frame &&
                             decoder.decode(bytes, size, h, samples_per_frame);
        if (frame < begin) continue;
        if (!decoded) {
            bins.skip(samples_per_frame);
        } else {
            decoder.add_to(bins);
            if (decoder.length() < samples_per_frame) {
                bins.add(silence.data(), samples_per_frame - decoder.length());
            }
        }
        if (on_progress && ++since_progress == kFramesPerProgress) {
            since_progress = 0;
            on_progress();
        }
    }
}
