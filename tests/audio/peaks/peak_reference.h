#pragma once
// Peaks computed the plain way, for comparing the analysis with: every sample
// of a decode, mixed to mono, binned by its time.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/peaks/peak_track.h"

namespace peaks_test {

struct Decoded {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;
    int rate = 0;
};

// Pulls the whole file through open_audio_source (8- and 16-bit PCM).
Decoded decode_with_source(const std::u16string& device_path);

std::vector<audio::PeakPair> reference_peaks(const Decoded& decoded, int pairs_per_second);

// The share of pairs (over the longer of the two) that differ by more than
// `tolerance` in min or max; a missing pair counts as differing.
double mismatch(const std::vector<audio::PeakPair>& a, const std::vector<audio::PeakPair>& b,
                int tolerance);

// The device path of a host file (mounting its folder when needed).
std::u16string device_path(const std::filesystem::path& file);

}  // namespace peaks_test
