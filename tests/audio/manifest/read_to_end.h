#pragma once
// Reads a reader to its end the way the conversion job does, for the sweeps
// of one format's files.
#include <algorithm>
#include <cstdint>

#include "audio/flow/audio_reader.h"

namespace manifest {

// False when the reader stopped moving while not at its end.
inline bool read_to_end(audio::AudioReader& r) {
    for (int step = 0; step < 100000 && !r.at_end(); ++step) {
        const int64_t before = r.position();
        r.pump(std::max<int64_t>(1, std::min<int64_t>(r.length() - before, 5000)));
        if (r.position() == before && !r.at_end()) return false;
    }
    return r.at_end();
}

}  // namespace manifest
