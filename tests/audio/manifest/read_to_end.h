#pragma once
// Reads a reader to its end the way the conversion job does, for the sweeps
// of one format's files.
#include <algorithm>
#include <cstdint>

#include "audio/flow/audio_reader.h"
#include "audio/flow/block.h"
#include "audio/flow/data_flow.h"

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

// What comes out of `out` (the reader's own port, or its decoder stage's)
// while the reader is read to its end.
struct Drive {
    int64_t frames = 0;
    bool stalled = false;
};

inline Drive drive_to_end(audio::AudioReader& r, audio::OutputPort& out) {
    struct Count : audio::DataSink {
        void on_data(const audio::Block& b) override { frames += audio::frames(b); }
        int64_t frames = 0;
    } sink;
    audio::connect(out, &sink);
    Drive d;
    d.stalled = !read_to_end(r);
    audio::connect(out, nullptr);
    d.frames = sink.frames;
    return d;
}

}  // namespace manifest
