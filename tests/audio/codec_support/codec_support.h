#pragma once
// Helpers shared by the format tests: device paths for host files, fixtures
// made by the installed command-line tools, an independent decode by ffmpeg,
// and pulling a whole chain into memory.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/flow/data_flow.h"

namespace codec_support {

// The device path under which the program's file streams find a host file.
std::u16string device_path(const std::filesystem::path& host_file);

// Runs a shell command with its output discarded; true when it exits with 0.
bool run(const std::string& command);

// Writes `seconds` of a test signal (two sines, different per channel, at
// about half of full scale) as a 16-bit WAV file with sox.
bool make_wav(const std::filesystem::path& out, int rate, int channels, double seconds);

// Decodes a file with ffmpeg to interleaved 16-bit samples (empty on failure).
std::vector<int16_t> ffmpeg_decode(const std::filesystem::path& file,
                                   const std::string& input_options = "");

// What pulling a port to its end gave.
struct Pulled {
    std::vector<int16_t> samples;
    int32_t channels = 0;
    int32_t sample_rate = 0;
    int32_t blocks = 0;
    int64_t max_block_frames = 0;
};
Pulled pull_all(audio::OutputPort& port, int32_t frames_per_pull = 4096,
                int64_t max_blocks = 1 << 22);

// Signal-to-noise ratio of `test` against `reference` in dB over their common
// length (200 dB when they are equal).
double snr_db(const std::vector<int16_t>& reference, const std::vector<int16_t>& test);

// Largest absolute difference over the common length.
int max_difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b);

std::string read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace codec_support

namespace codec_support {

// Writes a 16-bit stereo 44100 Hz WAV "song" whose loudness changes from one
// tenth of a second to the next without ever repeating (noise and a gliding
// tone under a pseudo-random envelope), so a fragment taken from the wrong
// place, or stretched, cannot pass for the right one.
bool make_song(const std::filesystem::path& out, double seconds);

// ffmpeg's decode mixed to mono at `rate`.
std::vector<int16_t> ffmpeg_decode_mono(const std::filesystem::path& file, int rate);

// Seconds of audio ffmpeg decodes from a file.
double ffmpeg_seconds(const std::filesystem::path& file);

// Where `part` lies in `whole` (both mono at `rate`), in seconds from the
// start of `whole`, searched within `around` +- `reach` seconds: the offset
// whose loudness envelope (RMS per 5 ms, in dB) correlates best.
double find_in(const std::vector<int16_t>& whole, const std::vector<int16_t>& part, int rate,
               double around, double reach);

}  // namespace codec_support
