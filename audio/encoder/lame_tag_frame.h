#pragma once
// The first frame of a constant-bitrate MP3 that tells decoders its exact
// length: an "Info" frame (the Xing layout: frame count, byte count, a seek
// table, a quality figure) with LAME's extension, which carries the encoder's
// delay and padding in samples and a CRC of itself. Decoders that honour it
// (ffmpeg, mpg123 and most players) drop the delay and the padding and play
// exactly the samples that went into the encoder, so a looping ring has no
// gap. The frame decodes as silence in decoders that do not know it.
//
// The frame has the stream's MPEG version, rate and channel mode; its bitrate
// is the stream's where the tag fits in such a frame, otherwise the smallest
// that holds it (a 32 kbit/s 22.05 kHz frame is too small).
#include <cstdint>
#include <string>
#include <vector>

namespace audio {

struct LameTagFacts {
    int32_t sample_rate = 0;  // of the frames
    int32_t channels = 1;
    int32_t kbps = 0;         // of the audio frames
    int64_t frames = 0;       // audio frames behind the tag frame
    int64_t audio_bytes = 0;  // their bytes
    int32_t delay = 0;        // samples the encoder put before the audio
    int32_t padding = 0;      // samples it put behind
    int32_t lowpass_hz = 0;
    int32_t quality = 0;                // the Xing quality figure, 0 .. 100
    uint16_t music_crc = 0;             // CRC-16 of the audio frames' bytes
    std::string encoder = "LAME3.100";  // 9 characters at most
};

// The whole tag frame; empty when the rate is no MPEG layer III rate or the
// delay or padding do not fit the tag's 12 bits.
std::vector<uint8_t> make_lame_tag_frame(const LameTagFacts& facts);

// Its length in bytes for such a stream (0 when none can be made): the owner
// reserves this much at the file's start and writes the frame there at the end.
int32_t lame_tag_frame_length(int32_t sample_rate, int32_t channels, int32_t kbps);

// CRC-16 as the tag uses it (polynomial 0x8005, reflected, start 0), fed on
// from `crc`.
uint16_t crc16_update(uint16_t crc, const uint8_t* bytes, size_t n);

}  // namespace audio
