#pragma once
// libFLAC's stream decoder over one of our file streams, native FLAC or FLAC
// in Ogg: opened through the library's stream callbacks, deleted when the
// object goes. Decoded samples are collected frame by frame, interleaved, at
// the frame's own bit depth.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

class FlacDecoder {
public:
    // What STREAMINFO says.
    struct Info {
        int32_t channels = 0;
        int32_t bits_per_sample = 0;
        int32_t sample_rate = 0;
        int64_t total_samples = 0;  // 0: not known
    };
    // One decoded frame (or, right after a seek, the rest of one).
    struct Frame {
        std::vector<int32_t> samples;  // interleaved
        int32_t channels = 0;
        int32_t bits_per_sample = 0;
        int32_t sample_rate = 0;
        int64_t frames() const {
            return channels == 0 ? 0 : static_cast<int64_t>(samples.size()) / channels;
        }
    };

    FlacDecoder();
    ~FlacDecoder();
    FlacDecoder(const FlacDecoder&) = delete;
    FlacDecoder& operator=(const FlacDecoder&) = delete;

    // Starts decoding `file` (which must outlive this object) from its start
    // and reads the metadata. False when the library refuses the stream or
    // there is no STREAMINFO.
    bool open(platform::InputStream& file, bool ogg);
    const Info& info() const { return info_; }

    // Decodes until a frame comes out (or hands out the one a seek left) and
    // moves it into `frame`. False at the end of the stream or on an error
    // the library cannot go past.
    bool next(Frame& frame);
    // Counts the samples of the remaining frames without decoding them, up
    // to the first frame of another channel count or rate than STREAMINFO's.
    // Leaves the decoder anywhere.
    int64_t count_remaining();
    // Moves so that the next frame starts exactly at `sample`. On failure the
    // decoder is flushed, ready for another seek.
    bool seek(int64_t sample);

private:
    struct Callbacks;
    struct Handle;  // the library's decoder, whose type cannot be declared here

    platform::InputStream* file_ = nullptr;
    std::unique_ptr<Handle> decoder_;
    Info info_;
    bool have_info_ = false;
    Frame pending_;
    bool has_pending_ = false;
};

}  // namespace audio
