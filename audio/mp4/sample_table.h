#pragma once
// The sample table of an MP4 track ('stbl'): sample sizes (stsz), samples per
// chunk (stsc), chunk offsets (stco or co64) and sample durations (stts),
// expanded into one place per access unit.
//
// Every count is checked against the bytes of its box before anything is
// allocated, and every place against the file's size. A file cut short keeps
// the access units that lie wholly inside it; tables that contradict each
// other (chunks that hold fewer samples than the sizes name, run numbers that
// do not rise) make the track damaged.
#include <cstdint>
#include <vector>

#include "audio/flow/open_failure.h"
#include "audio/mp4/access_unit.h"
#include "audio/mp4/byte_view.h"

namespace audio {

struct SampleTable {
    std::vector<AccessUnit> samples;
    // The samples' total duration in the media timescale (0 without stts).
    uint64_t duration = 0;
    // The sizes named more samples than lie inside the file.
    bool truncated = false;
};

// Access units at most this large are believed: an AAC frame holds at most
// 6144 bits per channel.
constexpr uint32_t kMaxAccessUnitBytes = 1 << 16;
// At most this many access units (two days of 44.1 kHz AAC).
constexpr uint32_t kMaxAccessUnits = 1 << 23;

// Reads the tables out of the body of an 'stbl' box. OpenFailure::none on
// success (the table may be empty for a track without samples).
OpenFailure read_sample_table(ByteView stbl, uint64_t file_size, SampleTable& out);

}  // namespace audio
