#pragma once
// AdtsIndex: where each frame of a raw ADTS file lies. A leading ID3v2 tag
// (or several) is skipped; the first frame must follow at once, and a second
// frame of the same stream must follow it, so that no other kind of file
// passes for one. Frames are then followed from header to header; where the
// chain breaks (a damaged frame, junk) the index resumes at the next two
// chained headers of the same stream; a frame cut short by the end of the
// file, and a trailing tag (APE, ID3v1), are left out.
//
// Building reads the file once, front to back, in large reads, looking only at
// the headers.
#include <cstdint>
#include <vector>

#include "audio/aac/adts_header.h"
#include "audio/mp4/access_unit.h"

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

class AdtsIndex {
public:
    // Scans `file`. False when it does not start (after any ID3v2 tag) with
    // two chained ADTS frames.
    bool build(platform::InputStream& file);

    // The first frame's header.
    const AdtsHeader& stream() const { return stream_; }
    // Every frame, header included (the decoder reads the header).
    const std::vector<AccessUnit>& frames() const { return frames_; }
    int64_t audio_bytes() const { return audio_bytes_; }

private:
    std::vector<AccessUnit> frames_;
    AdtsHeader stream_;
    int64_t audio_bytes_ = 0;
};

}  // namespace audio
