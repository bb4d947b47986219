#pragma once
// A PCM WAV file written as it grows: the RIFF and data sizes are brought up
// to date after every append, so the file is complete whenever it is read.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

#include "host/waveout/wave_format.h"

namespace host {

class WavRecording {
public:
    // Creates (or truncates) the file and writes the header; false when it cannot.
    bool open(const std::filesystem::path& path, const WaveFormat& format);
    // False when the file is not open, a write fails or the file would pass 4 GiB.
    bool append(std::span<const uint8_t> bytes);
    void close();
    bool is_open() const { return file_.is_open(); }
    const WaveFormat& format() const { return format_; }

private:
    std::fstream file_;
    WaveFormat format_;
    uint32_t data_bytes_ = 0;
};

}  // namespace host
