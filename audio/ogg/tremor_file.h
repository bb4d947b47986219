#pragma once
// Tremor's file-level decoder state over one of our file streams: opened
// through the library's four callbacks, cleared when the object goes.
#include <cstdint>
#include <memory>

namespace platform {
class FileStream;
}  // namespace platform

namespace audio {

class TremorFile {
public:
    struct Info {
        int channels = 0;
        int sample_rate = 0;
    };

    TremorFile();
    ~TremorFile();
    TremorFile(const TremorFile&) = delete;
    TremorFile& operator=(const TremorFile&) = delete;

    // Opens the Vorbis stream in `file`, which must outlive this object.
    // False when the library refuses it.
    bool open(platform::FileStream& file);
    bool is_open() const { return open_; }

    // The first link's format; the average bitrate (bit/s) and the PCM length
    // (frames) over all links of a chained file.
    Info info() const;
    long bitrate() const;
    int64_t pcm_total() const;
    int64_t pcm_tell() const;
    bool pcm_seek(int64_t frame);

    // Decodes up to `size` bytes of interleaved native 16-bit PCM. Returns the
    // bytes written, 0 at the end, a negative value on a decode error. `link`
    // gets the format of the link the bytes came from.
    long read(char* buffer, int size, Info& link);

private:
    struct State;
    std::unique_ptr<State> state_;
    bool open_ = false;
};

}  // namespace audio
