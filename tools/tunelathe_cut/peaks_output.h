#pragma once
// tunelathe-cut --peaks / --waveform: the overview of a whole song as a peaks
// file in the JSON layout web waveform viewers read, and as a PNG picture;
// and the song's title and artist for --info.
#include <string>

#include "audio/peaks/peak_track.h"

namespace cut {

struct CutOptions;

// Analyses INPUT and writes what the options ask for (each file appears whole
// or not at all). Returns the exit status; a failure says why on stderr.
int write_peaks_outputs(const CutOptions& options, const std::u16string& input);

// The JSON text of peaks at `samples_per_pixel` samples a pair.
std::string peaks_json(const std::vector<audio::PeakPair>& pairs, int sample_rate,
                       int samples_per_pixel);

// Prints "title:" and "artist:" lines for the file at a device path.
void print_song_tags(const std::u16string& input);

}  // namespace cut
