#pragma once
// FrameIndexMp3: where each audio frame of an MPEG audio file starts. Every
// frame of one stream holds the same number of samples, so the index makes a
// time exact: frame i starts at i x samples_per_frame / sample_rate seconds,
// whatever the bitrate does from frame to frame (CBR, VBR, ABR alike).
//
// Building reads the file once from front to back in large sequential reads
// and looks at the 4 header bytes of each frame only: a 5-minute file costs
// about a millisecond when it is cached, a 2-hour one a few tens.
//
// Accepting a stream: a run of kRunToAccept frames in a row, each header
// leading exactly to the next and all agreeing in version, layer, rate,
// samples and channels (a shorter run counts only when it ends the file, or
// at a trailing tag), and the frames must fill at least half of the file from
// the first one on. Where the chain breaks (junk, a tag in the middle) the
// next such run resumes it; a frame cut short by the end of the file is not
// indexed, and neither is an encoder's information frame (Xing, Info, VBRI),
// which carries no audio. Such a frame's count of the encoder's delay and
// padding is believed where its frame count agrees with the index.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/mp3/frame_header_mp3.h"

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

class FrameIndexMp3 {
public:
    static constexpr int kRunToAccept = 4;

    // Scans `file` (of `file_size` bytes) from `from`. False when it holds no
    // stream of consistent frames.
    bool build(platform::InputStream& file, uint32_t from, uint32_t file_size);

    // The first frame's header; all zero before a successful build.
    const FrameHeaderMp3& stream() const { return stream_; }
    int64_t frames() const { return static_cast<int64_t>(offsets_.size()); }
    uint32_t offset(int64_t frame) const { return offsets_[static_cast<size_t>(frame)]; }
    // The first frame that starts at or after `byte`; frames() when none does.
    int64_t frame_at(int64_t byte) const;
    // The byte just behind the last frame.
    uint32_t audio_end() const { return audio_end_; }
    // Bytes of the indexed frames together.
    int64_t audio_bytes() const { return audio_bytes_; }
    // Samples per channel of all indexed frames.
    int64_t samples() const { return frames() * stream_.samples; }
    // Samples of the encoder's own before the audio and behind it (0 when the
    // file does not say so credibly).
    int delay() const { return delay_; }
    int padding() const { return padding_; }
    // The delay and padding come from an encoder's LAME extension, so the
    // stream's first sample is the decoder's sample delay() + 529.
    bool gapless() const { return gapless_; }

private:
    class Window;
    int run_length(Window& bytes, uint32_t at, const FrameHeaderMp3& first) const;
    bool find_run(Window& bytes, uint32_t& at, FrameHeaderMp3& first) const;
    void follow(Window& bytes, uint32_t at);

    uint32_t file_size_ = 0;
    FrameHeaderMp3 stream_;
    std::vector<uint32_t> offsets_;
    uint32_t audio_end_ = 0;
    int64_t audio_bytes_ = 0;
    int delay_ = 0;
    int padding_ = 0;
    bool gapless_ = false;
};

}  // namespace audio
