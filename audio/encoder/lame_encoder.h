#pragma once
// LameEncoder: the one owner of an MP3 encoder context of the LAME library.
//
// The context keeps the library's defaults (mode, quality, output rate) except
// for what a ringtone file needs: no tag frame of any kind and no loudness
// analysis, which would only cost time. Input is 16-bit PCM in separate left
// and right arrays; for one channel only the left array is read.
#include <cstddef>
#include <cstdint>

struct lame_global_struct;

namespace audio {

class LameEncoder {
public:
    // Output space that one encode call or the flush may need, whatever the
    // frame: the library asks for 1.25 x samples + 7200 bytes.
    static constexpr size_t kOutputBytes = 1152 * 5 / 4 + 7200;

    LameEncoder() = default;
    ~LameEncoder();
    LameEncoder(const LameEncoder&) = delete;
    LameEncoder& operator=(const LameEncoder&) = delete;

    // Makes a context for this input; kbps is the constant bitrate. False (and
    // no context) when the library refuses the parameters.
    bool open(int32_t sample_rate, int32_t channels, int32_t kbps);
    // Releases the context, dropping whatever it still holds.
    void close();
    bool is_open() const { return context_ != nullptr; }

    // Samples per channel in one MP3 frame: 1152, or 576 at output rates of
    // 24000 Hz and below. 0 without a context.
    int32_t frame_size() const;
    // The rate the MP3 frames carry, as the library chose it.
    int32_t out_sample_rate() const;
    // The rate the library would choose for such an input, 0 when it refuses.
    static int32_t out_sample_rate_for(int32_t sample_rate, int32_t channels, int32_t kbps);

    // What an Info frame reports. The delay: samples of the encoder's own in
    // front of the audio; the padding (known once flushed): samples behind
    // it; frames encoded so far; the low-pass in Hz; the quality figure.
    int32_t encoder_delay() const;
    int32_t encoder_padding() const;
    int64_t frames_encoded() const;
    int32_t lowpass_hz() const;
    int32_t quality_figure() const;

    // Encodes `samples` samples per channel (right may be null for one
    // channel). Returns the MP3 byte count written to out (possibly 0), or a
    // negative value on an encoder error.
    int encode(const int16_t* left, const int16_t* right, int32_t samples, uint8_t* out,
               size_t out_capacity);
    // Encodes what the library still holds, padded with silence to whole
    // frames, and returns the last bytes (or a negative value).
    int flush(uint8_t* out, size_t out_capacity);

private:
    lame_global_struct* context_ = nullptr;
};

}  // namespace audio
