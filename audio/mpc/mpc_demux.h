#pragma once
// libmpcdec's demuxer and decoder over one of our file streams: the reader
// record with its five callbacks, the demuxer, and its release.
#include <cstdint>
#include <memory>

namespace platform {
class FileStream;
}  // namespace platform

namespace audio {

class MpcDemux {
public:
    // Samples per channel one decoded frame holds at most.
    static constexpr int kFrameSamples = 1152;

    struct Info {
        int channels = 0;
        int sample_rate = 0;
        double average_bitrate = 0;  // bit/s
        int64_t length = 0;          // sample frames
    };

    MpcDemux();
    ~MpcDemux();
    MpcDemux(const MpcDemux&) = delete;
    MpcDemux& operator=(const MpcDemux&) = delete;

    // Reads the stream information from `file` (which must outlive this
    // object) and sets up the decoder. False when either step fails.
    bool open(platform::FileStream& file);
    bool is_open() const;
    const Info& info() const { return info_; }

    // Decodes the next frame. Returns its frames (at most kFrameSamples), 0 at
    // the end of the stream, -1 on an error. `samples` then points at them,
    // interleaved, full scale +-1.0, valid until the next call.
    int decode(const float** samples);
    bool seek(int64_t frame);

private:
    struct State;
    std::unique_ptr<State> state_;
    Info info_;
};

}  // namespace audio
