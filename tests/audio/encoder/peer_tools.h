#pragma once
// Test helpers that judge our audio output with independent programs (ffprobe,
// mpg123, sox) and make WAV fixtures with exact sample values.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace peers {

// Runs a shell command; returns its standard output and sets *status to its
// exit status (or -1 when it could not run).
std::string run(const std::string& command, int* status = nullptr);
// Quotes a path for the shell.
std::string quote(const std::filesystem::path& path);
bool have(const std::string& tool);

// A PCM WAV file: samples are interleaved, 8-bit ones given as 0..255.
void write_wav(const std::filesystem::path& path, int channels, int rate, int bits,
               const std::vector<int16_t>& samples);
// n frames of a sine of `hz` at `amplitude` (fraction of full scale) on every
// channel; for 8-bit files the values are unsigned bytes.
std::vector<int16_t> sine(int channels, int rate, int bits, double seconds, double hz,
                          double amplitude);

// What the independent tools say about an MP3 file.
struct Mp3Facts {
    std::string codec;    // ffprobe codec_name
    int sample_rate = 0;  // ffprobe
    int channels = 0;     // ffprobe
    double duration = 0;  // mpg123: decoded samples / rate
    int64_t samples = 0;  // mpg123: decoded samples per channel
    double peak = 0;      // maximum absolute sample of the mpg123 decode, 0..1
    // From walking the frame headers of the file ourselves:
    int frames = 0;
    std::vector<int> bitrates;  // distinct kbit/s values seen
    bool bare_frames = false;   // the file is nothing but back-to-back frames
    bool id3v1 = false, id3v2 = false, info_tag = false;  // "TAG", "ID3", "Xing"/"Info"
};
Mp3Facts inspect_mp3(const std::filesystem::path& path);

// The decoded samples (mono or interleaved) of an MP3 file, by mpg123.
std::vector<int16_t> decode_mp3(const std::filesystem::path& path);

}  // namespace peers
