#pragma once
// FileReaderAac: AAC in an MP4 file (.m4a, .m4b, .mp4; our own box reader)
// or raw in ADTS frames (.aac), decoded by faad2. Its blocks are 16-bit PCM,
// so its source needs no decoder stage. Units are sample frames at the output
// rate.
//
// Gapless: the encoder's priming and padding are trimmed as the file says
// (an MP4 edit list, else the iTunes gapless record, else the track's
// duration), so length() is the exact count of music frames and frame f is
// f frames into the music. A raw ADTS file says nothing of them: its length
// is what the decoder gives, one frame length less than the frames times
// their length (the decoder keeps back the first frame's output, which is
// the usual encoder's priming).
//
// Streams of more than two channels are mixed down to stereo, mono stays
// mono; a rate the MP3 encoder does not take (96 kHz, for instance) is
// converted (PcmConverter) and then positions count frames at the converted
// rate. A stream with spectral band replication comes out at the doubled rate
// the decoder reports, without it at its own rate.
//
// seek() is exact: the decoder restarts one access unit early (its output
// overlaps the next one's) and the frames before the target are dropped, so
// what follows is the same as a decode from the start. An access unit that
// fails to decode becomes a frame length of silence, so the timing holds; a
// run of them ends the data.
//
// Refusals (open_failure()): not_audio when the file is neither MP4 nor
// ADTS; unsupported for another codec in MP4, encrypted files,
// a video-only MP4; damaged for broken tables or a stream the decoder
// refuses.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/aac/faad_decoder.h"
#include "audio/flow/pumped_reader.h"
#include "audio/mp4/access_unit.h"
#include "platform/services/file_stream.h"

namespace audio {

class PcmConverter;
struct Mp4AudioTrack;

class FileReaderAac : public PumpedReader {
public:
    // Frames one pull hands out at most.
    static constexpr int32_t kMaxPullFrames = 8192;

    explicit FileReaderAac(const std::u16string& path);
    ~FileReaderAac() override;

    bool is_open() const override;
    OpenFailure open_failure() const override;
    bool at_end() const override;
    int32_t channels() const override;
    int32_t bits_per_sample() const override { return 16; }
    int32_t sample_rate() const override;
    int32_t bitrate() const override;
    int64_t units_from_seconds(double seconds) const override;
    double seconds_from_units(int64_t units) const override;
    int64_t length() const override;
    int64_t position() const override;
    void seek(int64_t units) override;
    Block pull(int32_t n) override;

protected:
    int32_t pull_count(int64_t remaining) const override;
    int64_t units_of(const Block& block) const override { return frames(block); }

private:
    OpenFailure open_mp4(const Mp4AudioTrack& track);
    OpenFailure open_adts();
    OpenFailure start_decoder();
    bool init_decoder();
    const uint8_t* unit_bytes(const AccessUnit& unit);
    void seek_music(int64_t frame);
    Block decode_music();
    Block convert(const Block& music);
    Block as_block(const int16_t* samples, int64_t frames, int32_t channels) const;

    mutable std::recursive_mutex lock_;
    platform::FileStream file_;
    FaadDecoder faad_;
    OpenFailure failure_ = OpenFailure::unreadable;

    // The stream.
    bool adts_ = false;
    std::vector<uint8_t> decoder_config_;
    std::vector<AccessUnit> units_;
    int32_t declared_channels_ = 0;  // as the file says; 0 when it leaves it to the stream
    bool upsample_ = true;
    int32_t decoder_rate_ = 0;
    int32_t decoder_channels_ = 0;  // what the library gives
    int32_t channels_ = 0;          // what we give: 1 when the library widened mono
    int64_t frame_length_ = 0;
    int64_t skip_ = 0;          // decoder frames before the music
    int64_t music_length_ = 0;  // music frames at the decoder's rate
    int32_t bitrate_ = 0;

    // Decoding: the next unit, and the decoder frame its output starts at.
    int64_t next_unit_ = 0;
    int64_t output_at_ = 0;
    int64_t music_at_ = 0;  // music frames (decoder rate) decoded so far
    int failed_units_ = 0;
    bool ended_ = false;

    // Conversion to an encoder rate, when the decoder's is not one.
    std::unique_ptr<PcmConverter> converter_;
    bool flushed_ = false;

    // What we give: units are frames at the output rate.
    int64_t length_ = 0;
    int64_t position_ = 0;
    Block pending_;

    // The bytes of the file around the last unit read, and the unit itself
    // with zero bytes behind it (the library may look a few bytes ahead).
    std::vector<uint8_t> window_;
    uint32_t window_start_ = 0;
    uint32_t window_length_ = 0;
    std::vector<uint8_t> unit_;
};

}  // namespace audio
