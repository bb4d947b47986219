#pragma once
// FaadDecoder: one faad2 AAC decoder, set up for 16-bit output with streams of
// more than two channels mixed down to stereo, closed when the object goes.
// The library does no container work: the caller hands it whole access units.
#include <cstddef>
#include <cstdint>

namespace audio {

class FaadDecoder {
public:
    // What one decode gave. `samples` (interleaved, `values` of them over all
    // channels) stays valid until the next decode or init.
    struct Frame {
        const int16_t* samples = nullptr;
        size_t values = 0;
        int channels = 0;
        int sample_rate = 0;
        bool error = false;
        // Spectral band replication was signalled implicitly, or not at all,
        // and the library doubled the rate on its own.
        bool upsampled_without_sbr = false;
        bool parametric_stereo = false;
    };

    FaadDecoder() = default;
    ~FaadDecoder();
    FaadDecoder(const FaadDecoder&) = delete;
    FaadDecoder& operator=(const FaadDecoder&) = delete;

    // (Re)starts the decoder for an ADTS stream whose first frame header is
    // at `header`, or for an MP4 track's AudioSpecificConfig. `upsample` lets
    // the library double the rate of low-rate streams in case they carry
    // spectral band replication unannounced. False when it refuses.
    bool init_adts(const uint8_t* header, size_t size, bool upsample);
    bool init_config(const uint8_t* config, size_t size, bool upsample);

    // Decodes one access unit. The library keeps back the first unit's output
    // (it is the overlap the next unit completes), so unit k yields the
    // output from (k - 1) frame lengths on.
    Frame decode(const uint8_t* unit, size_t size);
    // Before decoding from unit `unit` on after a jump: the library's count
    // of units becomes `unit`.
    void post_seek_reset(int64_t unit);

private:
    bool open(bool upsample);

    void* handle_ = nullptr;
};

}  // namespace audio
