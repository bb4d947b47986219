#pragma once
// Mpg123Decoder: one libmpg123 handle, fed whole MPEG audio frames one at a
// time and decoding each at once to 16-bit mono: both channels are mixed
// inside the decoder before its transforms and synthesis, so a stereo frame
// costs little more than a mono one. The peak analysis uses it, where only
// the mono mix's extremes matter; playback keeps libmad's full decode.
//
// The mix equals the mean of the decoded channels (within a 16-bit step) only
// for layer III granules whose two channels share their block type, since
// the inverse transforms follow channel 0's (parse the side information to
// know); layer I and II frames mix otherwise. A mono stream decodes exactly.
//
// The handle keeps the bit reservoir and the filter banks' history between
// frames, as a decode from the start would, when the frames fed follow each
// other in the stream. Threads: one owner at a time; separate decoders are
// independent.
#include <cstddef>
#include <cstdint>

struct mpg123_handle_struct;

namespace audio {

class Mpg123Decoder {
public:
    Mpg123Decoder();
    ~Mpg123Decoder();
    Mpg123Decoder(const Mpg123Decoder&) = delete;
    Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;

    // False when the library could not make a handle; decode() then fails.
    bool ready() const { return handle_ != nullptr; }

    // Decodes the one frame of `size` bytes at `data` (header included, no
    // guard needed). True with its samples in samples() / length(); false
    // when the frame could not be decoded, and then length() is 0. A frame
    // whose reservoir reaches back before the first frame fed decodes as
    // silence (the decoder lacks those bits), as with any decoder.
    bool decode_mixed(const uint8_t* data, size_t size);

    // The last decoded frame's mono samples; valid until the next call.
    const int16_t* samples() const { return samples_; }
    int length() const { return length_; }

private:
    mpg123_handle_struct* handle_ = nullptr;
    const int16_t* samples_ = nullptr;
    int length_ = 0;
};

}  // namespace audio
