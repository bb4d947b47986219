#pragma once
// EncoderMp3: the stage that turns 16-bit PCM (mono or stereo) into MP3 frames
// at a constant bitrate and sends the bytes on.
//
// Incoming blocks are cut into whole encoder frames in an accumulation buffer;
// a frame is encoded only once more than a whole frame is at hand, so up to one
// frame stays pending between blocks. Each encoder call sends one block of MP3
// bytes whose `channels` field holds the byte count (0 bytes: an empty block).
// The encoder is made on the first usable block, and made anew when channels or
// rate change. It is only pushed into: pull() gives nothing.
//
// With an Info frame asked for, the first block sent is that frame's space (a
// frame that counts nothing yet); once flushed, info_frame() gives the frame
// to write over it, telling decoders the delay and padding around the samples
// that came in.
//
// Threads: driven by the conversion worker; on_data() runs under this stage's
// lock, and the sends to the writer take the writer's lock inside it.
#include <cstdint>
#include <vector>

#include "audio/encoder/lame_encoder.h"
#include "audio/flow/data_flow.h"

namespace audio {

class EncoderMp3 : public DataSink, public OutputPort {
public:
    // bitrate in bits per second (32000 or 64000 for ringtones).
    explicit EncoderMp3(int32_t bitrate, bool info_frame = false);

    void on_data(const Block& block) override;
    Block pull(int32_t n) override;

    // The end of a completed stream: encodes the samples still pending, padded
    // with silence to a whole frame, then sends the library's last bytes. Not
    // called when a conversion is stopped.
    void flush_encoder();

    // The rate of the MP3 frames (the library's choice), 0 before the first
    // usable block.
    int32_t out_sample_rate() const;
    int32_t bitrate() const { return bitrate_; }
    // After flush_encoder(): the Info frame for the file's start, or nothing
    // when none was asked for, nothing was encoded, or the stream changed
    // format midway.
    std::vector<uint8_t> info_frame() const;
    // Bytes of audio frames sent (the Info frame's space not counted).
    int64_t audio_bytes() const;

private:
    // Encodes `samples` samples per channel from the accumulation buffer.
    void encode_pending(int32_t samples);
    void send_output(int count);

    void send_info_space();

    int32_t bitrate_;
    bool info_frame_;
    bool info_sent_ = false;  // the space was sent
    bool info_valid_ = true;  // one format throughout
    int64_t samples_in_ = 0;  // per channel
    int64_t audio_bytes_ = 0;
    uint16_t music_crc_ = 0;
    LameEncoder encoder_;
    int32_t channels_ = 0;
    int32_t sample_rate_ = 0;

    static constexpr int32_t kMaxFrame = 1152;
    int16_t accumulation_[kMaxFrame * 2] = {};  // one stereo 16-bit frame
    uint32_t pending_ = 0;                      // bytes in accumulation_
    int16_t left_[kMaxFrame] = {};
    int16_t right_[kMaxFrame] = {};
    uint8_t output_[LameEncoder::kOutputBytes] = {};
};

}  // namespace audio
