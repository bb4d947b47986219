#include "audio/peaks/mp3_exact_peaks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/mad_decoder.h"
#include "audio/mpg123/mpg123_decoder.h"
#include "audio/mp3/side_info_mp3.h"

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

// One frame's mono mix from whichever library mixes it exactly and fast.
// libmpg123 mixes layer III channels before its transforms (a stereo frame
// costs about what a mono one does), which is exact where both channels of a
// granule share their block type; its layer I and II mix is no plain mean of
// the channels. libmad mixes after its transforms, before its synthesis:
// exact for every frame, at about twice the cost.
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
    // Whether this decoder mixes the frame (`size` bytes at `bytes`) exactly.
    bool mixes_exactly(const FrameHeaderMp3& h, const uint8_t* bytes, uint32_t size) const {
        return mad_ || h.channels == 1 || parse_side_info(h, bytes, size).channels_share_blocks();
    }
    // From now on libmad decodes (its state starts empty).
    void use_libmad() {
        mpg123_.reset();
        mad_ = std::make_unique<MadDecoder>();
    }
    // `size` covers the frame and MadDecoder::kGuardBytes more.
    bool decode(const uint8_t* bytes, uint32_t size, const FrameHeaderMp3& h, int most) {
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
    const FrameIndexMp3& index = frames.index();
    const int samples_per_frame = index.stream().samples;
    // Frames before `keep_from` only fill the decoder's state (or are in bins already).
    int64_t keep_from = begin;
    auto cursor = std::make_unique<Mp3FrameCursor>(frames, pre_roll_start(index, keep_from));
    MonoFrameDecoder decoder(index.stream().layer);
    if (!decoder.ready()) return false;
    std::vector<int16_t> silence(static_cast<size_t>(samples_per_frame));
    int since_progress = 0;
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) return false;
        uint32_t size = 0;
        const uint8_t* bytes = cursor->next(size);
        if (bytes == nullptr) return cursor->frame() + 1 >= end;
        const int64_t frame = cursor->frame();
        if (frame >= end) return true;
        FrameHeaderMp3 h;
        const bool parsed = h.parse(bytes) && h.samples == samples_per_frame;
        if (parsed && !decoder.mixes_exactly(h, bytes, size)) {
            // The rest of the run goes to libmad, from a pre-roll before this
            // frame: what is in the bins so far is exact.
            decoder.use_libmad();

            keep_from = std::max(frame, keep_from);
            cursor = std::make_unique<Mp3FrameCursor>(frames, pre_roll_start(index, keep_from));
            continue;
        }
        const bool decoded = parsed && decoder.decode(bytes, size, h, samples_per_frame);
        if (frame < keep_from) continue;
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

}  // namespace audio
