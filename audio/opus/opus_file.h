#pragma once
// opusfile's decoder over one of our file streams: opened through the
// library's callbacks, freed when the object goes. Positions and lengths are
// in 48 kHz sample frames, after the pre-skip and the end trim.
#include <cstdint>

namespace platform {
class InputStream;
}  // namespace platform
struct OggOpusFile;

namespace audio {

class OpusFile {
public:
    OpusFile() = default;
    ~OpusFile();
    OpusFile(const OpusFile&) = delete;
    OpusFile& operator=(const OpusFile&) = delete;

    // Opens the Opus stream in `file`, which must outlive this object. 0 on
    // success, else the library's negative error code (OP_EIMPL for a channel
    // mapping it does not implement, OP_ENOTFORMAT, OP_EBADHEADER ...).
    int open(platform::InputStream& file);
    bool is_open() const { return of_ != nullptr; }

    // The first link's channel count.
    int channels() const;
    // Average bits per second over the whole file.
    int32_t bitrate() const;
    int64_t pcm_total() const;
    int64_t pcm_tell() const;
    bool pcm_seek(int64_t frame);

    // Decodes up to `frames` stereo frames (a mono link is duplicated, more
    // channels are folded) into `buffer`, rounded to 16 bits without dither. Returns the frames
    // written, 0 at the end, a negative library code on an error (OP_HOLE: a gap in the data, after
    // which reading goes on).
    int read_stereo(int16_t* buffer, int frames);

private:
    OggOpusFile* of_ = nullptr;
};

}  // namespace audio
