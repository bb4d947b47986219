#pragma once
// The fragment a command line asks for, found in the source: where it starts
// and ends in the reader's units, and at what times exactly.
#include <cstdint>
#include <string>

namespace audio {
class AudioReader;
}  // namespace audio

namespace cut {

struct Fragment {
    int64_t start = 0;  // reader units
    int64_t end = 0;
    double start_seconds = 0;  // where those units lie in the audio
    double end_seconds = 0;
    double seconds() const { return end_seconds - start_seconds; }
};

// Finds [start, end) (seconds) in the reader: each time goes where a seek to
// it lands, so an MP3 cut starts and ends on the frames that hold those
// seconds. False with a message (naming the input as `shown_name`) when the
// times do not fit it. Leaves the reader's position anywhere.
bool locate_fragment(audio::AudioReader& reader, double start, double end,
                     const std::string& shown_name, Fragment& fragment, std::string& error);

}  // namespace cut
