#pragma once
// The command line of tunelathe-cut. Options are described by one table, so a
// new option is one more row there plus its field here.
#include <optional>
#include <string>
#include <vector>

#include "audio/job/save_options.h"

namespace cut {

struct CutOptions {
    std::string input;
    std::optional<double> start;
    std::optional<double> end;
    std::string output;       // empty: a free name beside the current folder's files
    bool force = false;       // --output may replace an existing file
    bool play = false;        // play the fragment instead of saving it
    std::string preview;      // "start" or "end": play that preview instead of saving
    audio::SaveOptions save;  // fades, de-click, level, Info frame of the ringtone
    bool quiet = false;
    bool info = false;            // print what INPUT holds and stop
    std::string peaks;            // --peaks: the overview as a JSON peaks file
    std::string waveform;         // --waveform: the overview as a PNG picture
    int pixels_per_second = 100;  // pairs a second in --peaks
    int width = 800;              // --size of the --waveform picture
    int height = 120;
    bool help = false;
};

// Parses argv; on failure returns false with a message in `error`. --help
// makes every other check moot.
bool parse_options(const std::vector<std::string>& args, CutOptions& options, std::string& error);

// The text --help prints.
std::string usage_text();

}  // namespace cut
